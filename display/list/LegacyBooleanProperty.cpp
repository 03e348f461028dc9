/*
 * Stores each property as one bit in two masks of the auxiliary record, one telling whether it was
 * written and one holding its value. TabEnabled, number 3, uses bit 0x08 in both.
 */
#include "display/list/LegacyBooleanProperty.h"

#include "display/list/SObject.h"

namespace lumio {

namespace {

uint8_t legacyBooleanBit(LegacyBooleanProperty property) {
    return static_cast<uint8_t>(1u << static_cast<uint8_t>(property));
}

}  // namespace

std::optional<bool> legacyBoolean(const SObject& node, LegacyBooleanProperty property) {
    const SObjectAuxiliaryData& data = node.auxiliary();
    const uint8_t bit = legacyBooleanBit(property);
    if ((data.legacyBooleansSet & bit) == 0) return std::nullopt;
    return (data.legacyBooleanValues & bit) != 0;
}

bool legacyBooleanOr(const SObject& node, LegacyBooleanProperty property, bool fallback) {
    return legacyBoolean(node, property).value_or(fallback);
}

void setLegacyBoolean(SObject& node, LegacyBooleanProperty property, bool value) {
    // An undefined property equals neither true nor false, so a first write of false is still
    // recorded.
    if (legacyBoolean(node, property) == value) return;
    // Writing needs the node's own record, since the default one is shared between nodes.
    SObjectAuxiliaryData& data = node.ensureOwnAuxiliaryData();
    const uint8_t bit = legacyBooleanBit(property);
    data.legacyBooleansSet |= bit;
    data.legacyBooleanValues = static_cast<uint8_t>(value ? (data.legacyBooleanValues | bit)
                                                          : (data.legacyBooleanValues & ~bit));
}

}  // namespace lumio
