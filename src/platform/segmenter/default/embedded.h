#pragma once
// The built-in word table and model tables, laid out by tools/g2p_data at build time.

#include "platform/segmenter/hmm.h"
#include "platform/segmenter/word_table.h"

namespace scrivly::segmenter {

const WordTableBytes& embedded_word_table();
const HmmModel::Tables& embedded_hmm_tables();

}  // namespace scrivly::segmenter
