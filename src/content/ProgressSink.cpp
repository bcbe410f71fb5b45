#include "content/ProgressSink.h"

namespace lumeno {

ProgressSink& ProgressSink::none() {
  // Every operation of the base does nothing.
  static ProgressSink sink;
  return sink;
}

}  // namespace lumeno
