#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/AtomTable.h"

namespace vexcore {

class ErrorClass;

// An AtomTable with a life of its own on the collected heap: the out-of-line dynamic-property table
// of script objects whose traits ask for one, and the Atom map of holders that need a table object.
// The keyed operations are virtual so that tables with weak keys or weak values can refine them;
// this one is the plain form, whose keys and values are strong.
class AtomTableHolder : public pelgc::GCObject {
public:
    // A holder whose table has room for capacity pairs.
    [[nodiscard]] static AtomTableHolder* create(pelgc::GC* gc, int32_t capacity);

    // Releases the table.
    ~AtomTableHolder() override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] virtual int32_t nextIndex(int32_t index) { return table_.nextIndex(index); }
    virtual void put(Atom key, Atom value, ErrorClass* outOfMemoryError = nullptr) {
        table_.put(key, value, outOfMemoryError);
    }
    [[nodiscard]] virtual Atom get(Atom key) { return table_.get(key); }
    virtual Atom remove(Atom key) { return table_.remove(key); }
    [[nodiscard]] virtual bool contains(Atom key) { return table_.contains(key); }
    [[nodiscard]] virtual bool weakKeys() const { return false; }
    [[nodiscard]] virtual bool weakValues() const { return false; }
    // The table's words plus the holder's own collected size.
    [[nodiscard]] virtual std::size_t bytesUsed() const;

    [[nodiscard]] AtomTable& table() { return table_; }
    [[nodiscard]] const AtomTable& table() const { return table_; }

protected:
    AtomTableHolder() = default;

private:
    AtomTable table_;
};

}  // namespace vexcore
