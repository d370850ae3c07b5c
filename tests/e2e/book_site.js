'use strict';
// A small novel site on loopback for the end-to-end tests and the benchmark, with the book
// sources written for it.
//
//   /                       home page listing two categories (links carry {{page}})
//   /category/<name>/<n>    page n of a category: two books
//   /search?q=&p=           HTML search results: two books named after the query
//   /api/search?q=          the same as JSON
//   /book/<id>              a book's details, linking its table of contents
//   /book/<id>/toc          its chapters (book "big": 10,000 of them)
//   /chapter/<id>/<c>/<p>   page p of chapter c: every chapter has two pages
//   /sources.json           the sources file: the HTML source, the JSON source, an invalid one
//
// A search for "控制" finds books whose names and authors carry control characters (ESC and the
// C1 CSI), as does the table of contents of book "ctl": text as a page may hold it.

const http = require('node:http');

function page(body) {
  return `<html><body>${body}</body></html>`;
}

function bookItems(prefix) {
  return [1, 2]
    .map((i) => `<div class="book"><a class="title" href="/book/${i}">${prefix}${i}</a><span class="author">作者${i}</span><span class="kind">玄幻</span></div>`)
    .join('');
}

const CONTROL_QUERY = '控制';
const controlBook = { name: '控\x1b[31m制\u009b书', author: '作\x1b]0;t\x07者', chapter: (i) => `第${i}\x1b[2J章` };

function controlBookItems() {
  return `<div class="book"><a class="title" href="/book/ctl">${controlBook.name}</a><span class="author">${controlBook.author}</span><span class="kind">玄幻</span></div>`;
}

function htmlSource(base) {
  return {
    bookSourceGroup: '测试',
    bookSourceName: '测试站',
    bookSourceUrl: base,
    lastUpdateTime: 1700000000000,
    searchUrl: '/search?q={{key}}&p={{page}}',
    exploreUrl: '@css:li.cat',
    ruleExploreItem: { title: '@css:a@text', url: '@css:a@href' },
    ruleExplore: { bookList: '@css:div.book', bookUrl: '@css:a@href', name: '@css:a.title@text', author: '@css:.author@text', kind: '@css:.kind@text' },
    ruleSearch: { bookList: '@css:div.book', bookUrl: '@css:a@href', name: '@css:a.title@text', author: '@css:.author@text', kind: '@css:.kind@text' },
    ruleBookInfo: {
      name: '@css:h1@text', author: '@css:.author@text', coverUrl: '@css:img@src', intro: '@css:.intro@text',
      kind: '@css:.kind@text', lastChapter: '@css:.last@text', tocUrl: '@css:a.toc@href', wordCount: '@css:.words@text',
    },
    ruleToc: { chapterList: '@css:li', chapterName: '@css:a@text', chapterUrl: '@css:a@href' },
    ruleContent: { content: '@css:#content@text', nextContentUrl: '@css:a.next@href', start: 2, end: '@css:.pages@text' },
  };
}

function jsonSource(base) {
  return {
    ...htmlSource(base),
    bookSourceName: '测试站JSON',
    searchUrl: '/api/search?q={{key}}',
    ruleSearch: { bookList: '$.data[*]', bookUrl: '$.url', name: '$.name', author: '$.author' },
  };
}

function handle(req, res, base) {
  const url = new URL(req.url, base);
  const send = (status, body, type = 'text/html; charset=utf-8') => {
    res.writeHead(status, { 'content-type': type });
    res.end(body);
  };
  let m;
  if (url.pathname === '/') {
    return send(200, page('<ul><li class="cat"><a href="/category/xuanhuan/{{page}}">玄幻</a></li><li class="cat"><a href="/category/dushi/{{page}}">都市</a></li></ul>'));
  }
  if ((m = url.pathname.match(/^\/category\/(\w+)\/(\d+)$/))) {
    return send(200, page(bookItems(`${m[1]}第${m[2]}页书`)));
  }
  if (url.pathname === '/search') {
    const q = url.searchParams.get('q') || '';
    return send(200, page(q === CONTROL_QUERY ? controlBookItems() : bookItems(q)));
  }
  if (url.pathname === '/api/search') {
    const q = url.searchParams.get('q') || '';
    return send(200, JSON.stringify({ data: [{ name: `${q}甲`, author: '甲', url: '/book/1' }, { name: `${q}乙`, author: '乙', url: '/book/2' }] }), 'application/json');
  }
  if ((m = url.pathname.match(/^\/book\/(\w+)$/))) {
    return send(200, page(`<h1>书${m[1]}号</h1><p class="author">某作者</p><img src="/c.jpg"><p class="intro">一个少年的故事</p><p class="kind">玄幻</p><p class="last">第三章</p><a class="toc" href="/book/${m[1]}/toc">目录</a><p class="words">300万字</p>`));
  }
  if ((m = url.pathname.match(/^\/book\/(\w+)\/toc$/))) {
    const count = m[1] === 'big' ? 10000 : 3;
    const items = [];
    const title = m[1] === 'ctl' ? controlBook.chapter : (i) => `第${i}章`;
    for (let i = 1; i <= count; i++) items.push(`<li><a href="/chapter/${m[1]}/${i}/1">${title(i)}</a></li>`);
    return send(200, page(`<ul>${items.join('')}</ul>`));
  }
  if ((m = url.pathname.match(/^\/chapter\/(\w+)\/(\d+)\/(\d+)$/))) {
    const [, book, chapter, part] = m;
    const next = `<a class="next" href="/chapter/${book}/${chapter}/${Number(part) + 1}">下一页</a>`;
    return send(200, page(`<div id="content">第${chapter}章第${part}页的正文。</div><span class="pages">2</span>${next}`));
  }
  if (url.pathname === '/sources.json') {
    return send(200, JSON.stringify([htmlSource(base), jsonSource(base), { bookSourceName: '坏的书源' }]), 'application/json');
  }
  return send(404, 'not found', 'text/plain');
}

// Starts the site on 127.0.0.1 at a free port; resolves to { base, requests, close() }. A request
// whose path `hang(path)` accepts is never answered (until close()).
function startBookSite({ hang = () => false } = {}) {
  return new Promise((resolve) => {
    const requests = [];
    const server = http.createServer((req, res) => {
      requests.push(req.url);
      if (hang(new URL(req.url, base).pathname)) return;
      handle(req, res, base);
    });
    let base = '';
    server.listen(0, '127.0.0.1', () => {
      base = `http://127.0.0.1:${server.address().port}`;
      resolve({
        base,
        requests,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }),
      });
    });
  });
}

module.exports = { startBookSite, htmlSource, jsonSource, CONTROL_QUERY, controlBook };
