/*
 * Registers the compiled-in pictures on the first call; later calls do nothing.
 */
#include "ui/UiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace, hence this helper outside it.
static void InitParamorphQrc() { Q_INIT_RESOURCE(paramorph); }

namespace paramorph {

void InitUiResources() {
    static const bool done = [] {
        InitParamorphQrc();
        return true;
    }();
    (void)done;
}

}  // namespace paramorph
