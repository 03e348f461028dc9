/*
 * Checks the legacy displacement map filter from both sides: scripts construct it and use numbered
 * getters and setters, and the tests then look at the engine filter behind the object. Odd indexes
 * read a property and the next even index writes it, in the order of the constructor's arguments,
 * from the map at 1 and 2 to the alpha at 17 and 18. The map and map point getters need global
 * script classes to build their answers, so the fixture can add those classes in the middle of a
 * test. Refused values matter as much as accepted ones, since some properties keep their old value
 * and others go back to a default.
 */
#include <memory>
#include <string>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/filters/BitmapDisplacementMap.h"
#include "tests/player/legacy/LegacyFilterFixture.h"

namespace lumio {
namespace {

using testing::kDisplacementClass;

class LegacyDisplacementMapFilterTest : public testing::LegacyFilterFixture {
protected:
    ScriptObject* newFilter(const std::vector<ScriptAtom>& args = {}) { return construct(kDisplacementClass, args); }
    // Dereferences the filter without a check, so it must be given an object that newFilter made.
    NativeDisplacementMapFilter& engine(ScriptObject* object) { return *filterOf<NativeDisplacementMapFilter>(object); }
    ScriptObject* point(double x, double y) {
        ScriptObject* object = newObject();
        (void)object->setNumberVariable("x", x);
        (void)object->setNumberVariable("y", y);
        return object;
    }
    // Makes a new bitmap on each call. They all have the same size and content, so tests tell maps
    // apart by pointer.
    static std::shared_ptr<NativeBitmapData> bitmap() { return std::make_shared<NativeBitmapData>(10, 4, 4, true, 0); }
    // A BitmapData object holding the bitmap.
    ScriptObject* bitmapObject(std::shared_ptr<NativeBitmapData> shown) {
        // Starts as a plain object; attaching the bitmap is what makes it count as a BitmapData
        // object.
        ScriptObject* object = newObject();
        attachLegacyBitmap(*object, std::move(shown));
        return object;
    }
    // The global "lumio.display.BitmapData", of which the map getter makes its objects.
    void addBitmapDataClass() {
        ScriptObject* lumio = addGlobalClass("lumio");
        ScriptObject* display = newObject();
        (void)lumio->setVariable(name("display"), objectValue(display), 0);
        // A plain object with a prototype is enough here, as the getter does not need a script
        // constructor to run.
        ScriptObject* bitmapClass = newObject();
        (void)bitmapClass->setVariable(name("prototype"), objectValue(newObject()), 0);
        (void)display->setVariable(name("BitmapData"), objectValue(bitmapClass), 0);
    }
    // The global "lumio.geom.Point": a native constructor that keeps its arguments as "x" and "y".
    void addPointClass() {
        ScriptObject* lumio = addGlobalClass("lumio");
        ScriptObject* geom = newObject();
        (void)lumio->setVariable(name("geom"), objectValue(geom), 0);
        // Unlike the bitmap class, this one has to be callable: the coordinates reach the new
        // object through its arguments. The lambda captures the fixture for name(), so it must not
        // be called after the test ends.
        ScriptObject* pointClass = native([this](NativeCallRecord& c) {
            ScriptObject* self = c.thisObject();
            (void)self->setVariable(name("x"), c.arg(0), 0);
            (void)self->setVariable(name("y"), c.arg(1), 0);
        });
        (void)geom->setVariable(name("Point"), objectValue(pointClass), 0);
    }
    std::string pointText(ScriptAtom value) {
        // A value that holds no object gives "none", which keeps a missing point apart from one at
        // "0,0".
        ScriptObject* object = NativeCallRecord::objectOfValue(value);
        if (object == nullptr) return "none";
        return textOf(slotValue(*object, "x")) + "," + textOf(slotValue(*object, "y"));
    }
};

TEST_F(LegacyDisplacementMapFilterTest, DefaultsAndConstructorArguments) {
    ScriptObject* fresh = newFilter();
    EXPECT_EQ(fresh->kind(), ScriptObjectKind::kDisplacementMapFilter);
    EXPECT_TRUE(get(kDisplacementClass, fresh, 1).isUndefined());
    // Index 3 is left out because the map point needs the global Point class, and 13 because the
    // mode reads as text.
    for (const int64_t getter : {5, 7, 9, 11, 15, 17}) EXPECT_EQ(numberOf(get(kDisplacementClass, fresh, getter)), 0) << getter;
    EXPECT_EQ(textOf(get(kDisplacementClass, fresh, 13)), "wrap");

    const std::shared_ptr<NativeBitmapData> map = bitmap();
    // The arguments are chosen to show each conversion: 3.7 is cut to 3, the scales of a million
    // stop at 65535 on either side, and alpha 0.5 becomes 127 (127.5 cut down), the 0x7f on top of
    // the colour.
    ScriptObject* made = newFilter({objectValue(bitmapObject(map)), objectValue(point(3.7, -2)),
                                    number(1), number(4), number(1e6), number(-1e6), text("Clamp"), number(0x123456),
                                    number(0.5)});
    NativeDisplacementMapFilter& filter = engine(made);
    // The engine holds its map through a more general type, so the cast also proves that a bitmap
    // object gave a bitmap map.
    const auto* source = dynamic_cast<const BitmapDisplacementMap*>(filter.mapBitmap().get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->bitmap(), map);
    EXPECT_EQ(filter.mapPointX(), 3);
    EXPECT_EQ(filter.mapPointY(), -2);
    EXPECT_EQ(filter.componentX(), 1u);
    EXPECT_EQ(filter.componentY(), 4u);
    EXPECT_EQ(filter.scaleX(), 65535.0f);
    EXPECT_EQ(filter.scaleY(), -65535.0f);
    EXPECT_EQ(filter.mode(), DisplacementMode::Wrap) << "a mode name with a capital is no mode";
    EXPECT_EQ(filter.color(), 0x7f123456u);
    // A point without "y" leaves the default.
    EXPECT_EQ(engine(newFilter({ScriptAtom::null(), objectValue(newObject())})).mapPointX(), 0);
}

TEST_F(LegacyDisplacementMapFilterTest, EachSetterWritesTheFieldItsConstructorArgumentFills) {
    // Each pair joins a setter's index to the constructor argument of the same meaning, so setter
    // 4 takes the second argument. Every paired value differs from its default, so a setter that
    // did nothing would show. The map is null here and setter 2 is left to the bitmap test.
    EXPECT_TRUE(settersMatchConstructor(
        kDisplacementClass,
        {ScriptAtom::null(), objectValue(point(3, 4)), number(1), number(4), number(2.5), number(-7), text("color"),
         number(0x123456), number(0.25)},
        {{4, objectValue(point(3, 4))}, {6, number(1)}, {8, number(4)}, {10, number(2.5)}, {12, number(-7)},
         {14, text("color")}, {16, number(0x123456)}, {18, number(0.25)}}));
}

TEST_F(LegacyDisplacementMapFilterTest, ModesAreNamedWithTheirCase) {
    const std::pair<const char*, const char*> modes[] = {{"clamp", "clamp"}, {"ignore", "ignore"}, {"color", "color"},
                                                         {"wrap", "wrap"},   {"Clamp", "wrap"},   {"COLOR", "wrap"},
                                                         {"", "wrap"}};
    for (const auto& [written, read] : modes) {
        // The filter starts in "ignore", so reading "wrap" after an unknown name shows that the
        // setter wrote it and did not just keep the old mode.
        ScriptObject* object = newFilter({ScriptAtom::null(), ScriptAtom::null(), number(0), number(0), number(0),
                                          number(0), text("ignore")});
        (void)set(kDisplacementClass, object, 14, text(written));
        EXPECT_EQ(textOf(get(kDisplacementClass, object, 13)), read) << written;
    }
    ScriptObject* object = newFilter();
    // Puts a value outside the named modes straight into the engine, which no mode name can do, to
    // reach the getter's fallback text.
    engine(object).setMode(static_cast<DisplacementMode>(7));
    EXPECT_EQ(textOf(get(kDisplacementClass, object, 13)), "unknown");
}

TEST_F(LegacyDisplacementMapFilterTest, ScalarSettersConvertAndClamp) {
    ScriptObject* object = newFilter();
    // Each entry is a setter with its input, then the getter with the expected answer. Component
    // numbers lose their fraction and read back signed, so -1 stays -1. 305419896 is 0x12345678,
    // of which the low 24 bits, 0x345678, remain. Alpha is written before the colour because the
    // check after the loop needs that order.
    const std::pair<int64_t, double> writes[][2] = {
        {{6, 8.9}, {5, 8}}, {{8, -1}, {7, -1}}, {{10, 70000}, {9, 65535}}, {{12, -2.5}, {11, -2.5}},
        {{18, 0.5}, {17, 127 / 255.0}}, {{16, 305419896}, {15, 0x345678}}};
    for (const auto& write : writes) {
        (void)set(kDisplacementClass, object, write[0].first, number(write[0].second));
        EXPECT_EQ(numberOf(get(kDisplacementClass, object, write[1].first)), write[1].second) << write[0].first;
    }
    // The colour set later kept the alpha set before it.
    EXPECT_EQ(engine(object).color(), 0x7f345678u);
}

TEST_F(LegacyDisplacementMapFilterTest, MapPointsReadBackAsPointsOfTheGlobalClass) {
    ScriptObject* object = newFilter();
    (void)set(kDisplacementClass, object, 4, objectValue(point(5.9, -6)));
    EXPECT_EQ(engine(object).mapPointX(), 5);
    // Without the class there is no point to answer.
    EXPECT_TRUE(get(kDisplacementClass, object, 3).isUndefined());
    // The class is added after a failed read of the same filter, so the getter must look it up on
    // each call.
    addPointClass();
    EXPECT_EQ(pointText(get(kDisplacementClass, object, 3)), "5,-6");
    // A point without both coordinates, or no object, is (0, 0).
    ScriptObject* half = newObject();
    (void)half->setNumberVariable("x", 9);
    (void)set(kDisplacementClass, object, 4, objectValue(half));
    // The earlier 5,-6 is gone: a point lacking "y" resets both coordinates and does not keep its
    // own "x" of 9.
    EXPECT_EQ(pointText(get(kDisplacementClass, object, 3)), "0,0");
    (void)set(kDisplacementClass, object, 4, objectValue(point(1, 2)));
    (void)set(kDisplacementClass, object, 4, number(3));
    // The point (1, 2) was set just before the number, so 0,0 can only come from a reset.
    EXPECT_EQ(pointText(get(kDisplacementClass, object, 3)), "0,0");
}

TEST_F(LegacyDisplacementMapFilterTest, MapBitmapsComeFromBitmapDataObjectsOnly) {
    const std::shared_ptr<NativeBitmapData> first = bitmap();
    ScriptObject* object = newFilter({objectValue(bitmapObject(first))});
    // Without the global BitmapData class the getter answers undefined.
    EXPECT_TRUE(get(kDisplacementClass, object, 1).isUndefined());
    addBitmapDataClass();
    // The getter answers a new BitmapData object over the same bitmap.
    const ScriptAtom read = get(kDisplacementClass, object, 1);
    ScriptObject* madeObject = NativeCallRecord::objectOfValue(read);
    ASSERT_NE(madeObject, nullptr);
    EXPECT_EQ(madeObject->kind(), ScriptObjectKind::kBitmapData);
    // The wrapper is new but the pixels are shared, so a script that draws into the object it read
    // changes the filter's map.
    EXPECT_EQ(legacyBitmapOf(madeObject), first);
    // Values that give no bitmap leave the map: a plain object, a path naming no clip, a number.
    ScriptObject* lookalike = newObject();
    (void)lookalike->setNumberVariable("width", 4);
    // Unlike the map point, which any unfit value resets, the map survives these writes. Null is
    // no way to clear it either.
    for (const ScriptAtom value : {objectValue(lookalike), text("_level0.nowhere"), number(1), ScriptAtom::null()}) {
        (void)set(kDisplacementClass, object, 2, value);
        const auto* map = dynamic_cast<const BitmapDisplacementMap*>(engine(object).mapBitmap().get());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->bitmap(), first);
    }
    const std::shared_ptr<NativeBitmapData> second = bitmap();
    (void)set(kDisplacementClass, object, 2, objectValue(bitmapObject(second)));
    EXPECT_EQ(dynamic_cast<const BitmapDisplacementMap*>(engine(object).mapBitmap().get())->bitmap(), second);
    // A maximum displacement worked out for the old map must not be used with the new one, so it
    // has to be marked as not valid.
    EXPECT_FALSE(engine(object).maxDisplacementValid());
}

}  // namespace
}  // namespace lumio
