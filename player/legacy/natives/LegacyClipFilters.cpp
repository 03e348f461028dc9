/*
 * Stores the filters a script sets on a legacy clip's node and reads them back as script objects.
 * Setting wraps the converted filters in a LegacyClipFilterList and hands that to the node;
 * getting finds the same list again through the node's cache target.
 */
#include "player/legacy/natives/LegacyClipFilters.h"

#include <memory>
#include <vector>

#include "display/list/NodeCacheTarget.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "render/filters/FilterList.h"
#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

namespace {

// The filters a legacy clip is drawn through: the list scripts set, viewed in order for the caches.
class LegacyClipFilterList final : public NodeFilterList {
public:
    explicit LegacyClipFilterList(ScriptAtom array) {
        setFilterListFromLegacyArray(list_, array);
        // The view borrows pointers to the filters that list_ holds, in chain order. Nothing
        // changes list_ after this constructor, which keeps the two in step.
        for (const NativeBitmapFilter* each = list_.head(); each != nullptr; each = each->next()) view_.push_back(each);
    }
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return view_; }
    [[nodiscard]] const FilterList& list() const { return list_; }
    [[nodiscard]] bool empty() const { return view_.empty(); }

private:
    FilterList list_;
    std::vector<const BitmapFilter*> view_;
};

}  // namespace

void getClipFilters(NativeCallRecord& call, SObject& node) {
    const NodeRenderingState& target = ensureNodeCacheTarget(node);
    // The cast gives null without filters and also for a list of another type; both read as an
    // empty list.
    const auto* filters = dynamic_cast<const LegacyClipFilterList*>(target.filters.get());
    const FilterList none;
    ScriptObject* array = legacyFilterArray(*call.runtime, filters != nullptr ? filters->list() : none);
    if (array != nullptr) call.result.makeObject(array);
}

void setClipFilters(NativeCallRecord& call, SObject& node) {
    setNodeFilters(node, std::make_shared<LegacyClipFilterList>(call.arg(0)));
    markScriptChanged(node);
}

}  // namespace lumio
