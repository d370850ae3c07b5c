#include "platform/segmenter/default/default_segmenter.h"

#include "platform/blob/blob.h"
#include "platform/segmenter/default/embedded.h"

namespace scrivly::segmenter {

Segmenter default_segmenter() {
  return Segmenter(WordDictionary::from_text(blob::decompress(embedded_dictionary())),
                   HmmModel::from_text(blob::decompress(embedded_hmm_model())));
}

}  // namespace scrivly::segmenter
