/*
 * Assembles a Segmenter from the embedded word and HMM tables, passing the enum's numeric value to
 * WordDictionary.
 */
#include "platform/segmenter/default/default_segmenter.h"

#include "platform/segmenter/default/embedded.h"

namespace scrivly::segmenter {

Segmenter default_segmenter(BuiltInWords words) {
  return Segmenter(WordDictionary(WordTable(embedded_word_table()), static_cast<std::size_t>(words)),
                   HmmModel(embedded_hmm_tables()));
}

}  // namespace scrivly::segmenter
