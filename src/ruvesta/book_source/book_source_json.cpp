// The one compiled copy of BookSource's JSON codec.

#include "platform/json/codec.h"
#include "ruvesta/book_source/book_source.h"

namespace scrivly::json {
template Status read_into(Reader&, ruvesta::BookSource&);
template Status write(Writer&, const ruvesta::BookSource&);
}  // namespace scrivly::json
