#pragma once
// json::read_into and json::write declared alone, for the header of a described type whose codec
// one source file compiles for the whole program:
//
//   // book_source.h
//   namespace scrivly::json {
//   extern template Status read_into(Reader&, ruvesta::BookSource&);
//   extern template Status write(Writer&, const ruvesta::BookSource&);
//   }
//   // book_source_json.cpp: the same lines without `extern`, after platform/json/codec.h

#include "platform/json/error.h"

namespace scrivly::json {

class Reader;
class Writer;

template <class T>
Status read_into(Reader& in, T& out);
template <class T>
Status write(Writer& out, const T& value);

}  // namespace scrivly::json
