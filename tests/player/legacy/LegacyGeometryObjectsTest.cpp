/*
 * Checks the script-visible ColorTransform and Transform natives, then the C++ helpers that build
 * geometry and bitmap objects or read them from call arguments. The native calls go through
 * callNative with a class number and a method index, and most results are compared as comma-joined
 * text. Geometry objects handed back to script are built by the fixture's recording classes, so a
 * test has to define those classes before it can read the constructor arguments. Clips come from
 * the movie in level 0, whose nodes hold positions in twips and colour multipliers in 256ths,
 * while script sees pixels and fractions.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/ScriptVariable.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyTransform.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace geometry_objects_test {

// These numbers select the native class in callNative; the method index beside them selects the
// function, and index 0 is the constructor for both.
constexpr uint32_t kColorTransformClass = 1105;
constexpr uint32_t kTransformClass = 1106;
using CT = LegacyColorTransformMethod;
using TM = LegacyTransformMethod;

class LegacyGeometryObjectsTest : public LegacyGeometryFixture {
protected:
    // Passes no calling thread, unlike transformCall: these methods work on the object's own
    // record and look up no clip.
    ScriptAtom colorTransformCall(ScriptObject* self, CT method, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kColorTransformClass, static_cast<int32_t>(method), objectValue(self), args);
    }
    // The constructor turns the object it is given into a ColorTransform, so the call's result is
    // dropped and self is returned, even if the arguments only led to the identity.
    ScriptObject* newColorTransform(const std::vector<ScriptAtom>& args) {
        ScriptObject* self = newObject();
        (void)callNative(kColorTransformClass, 0, objectValue(self), args, true);
        return self;
    }
    // A call with a bare empty list would fit both overloads, which is why callers write
    // std::vector<double>{} to choose this one.
    ScriptObject* newColorTransform(const std::vector<double>& values) {
        std::vector<ScriptAtom> args;
        for (double each : values) args.push_back(number(each));
        return newColorTransform(args);
    }
    // The eight properties in constructor order, as the getters read them.
    std::string fields(ScriptObject* transform) {
        // Reading through the native getters rather than the stored record means the text also
        // covers how each value is converted back for script.
        std::string out;
        for (CT getter : {CT::kGetRedMultiplier, CT::kGetGreenMultiplier, CT::kGetBlueMultiplier,
                          CT::kGetAlphaMultiplier, CT::kGetRedOffset, CT::kGetGreenOffset, CT::kGetBlueOffset,
                          CT::kGetAlphaOffset}) {
            out += (out.empty() ? "" : ",") + textOf(colorTransformCall(transform, getter));
        }
        return out;
    }
    // A Transform made with the arguments from the timeline; the value the construction yields.
    ScriptAtom newTransform(const std::vector<ScriptAtom>& args, ScriptThread* from = nullptr, bool constructing = true) {
        // The result has to be returned instead of the new object, because a refused construction
        // shows only as undefined. The calling thread matters as well: relative target paths are
        // resolved from it, with level 0 as the fallback.
        return callNative(kTransformClass, 0, objectValue(newObject()), args, constructing, from != nullptr ? from : level0_);
    }
    ScriptAtom transformCall(ScriptAtom transform, TM method, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kTransformClass, static_cast<int32_t>(method), transform, args, false, level0_);
    }
    ScriptAtom clipValue(const std::string& path) {
        ScriptAtom value;
        value.makeMovieClip(runtime(), clip(path));
        return value;
    }
};

// Eight or more arguments are taken as values, one ColorTransform object is copied, and the other
// shapes tried here give the identity instead of a failure.
TEST_F(LegacyGeometryObjectsTest, ColorTransformConstruction) {
    // Eight different values, so that a copy with two fields swapped cannot pass.
    ScriptObject* original = newColorTransform(std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9});
    // Has a matching property name but the wrong kind; the expected identity shows that copying
    // goes by kind and does not read properties.
    ScriptObject* notATransform = numbers({{"redMultiplier", 2}});
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        const char* expected;
    } cases[] = {
        {"eight arguments", {number(0.5), integer(2), integer(3), integer(4), number(-10.5), integer(20),
                             integer(300), integer(-255)}, "0.5,2,3,4,-10.5,20,300,-255"},
        {"more than eight", {integer(1), integer(1), integer(1), integer(1), integer(1), integer(1), integer(1),
                             integer(1), integer(9)}, "1,1,1,1,1,1,1,1"},
        {"seven is the identity", {integer(2), integer(2), integer(2), integer(2), integer(0), integer(0), integer(0)},
         "1,1,1,1,0,0,0,0"},
        {"none is the identity", {}, "1,1,1,1,0,0,0,0"},
        {"a copy", {objectValue(original)}, "2,3,4,5,6,7,8,9"},
        {"another object is the identity", {objectValue(notATransform)}, "1,1,1,1,0,0,0,0"},
        {"texts convert", {text("2"), text("x"), integer(1), integer(1), integer(0), integer(0), integer(0),
                           integer(0)}, "2,NaN,1,1,0,0,0,0"},
    };
    for (const auto& c : cases) {
        ScriptObject* made = newColorTransform(c.args);
        // The kind is set even in the rows whose arguments are ignored, so an identity result is
        // still a usable ColorTransform.
        EXPECT_EQ(made->kind(), ScriptObjectKind::kColorTransform) << c.label;
        EXPECT_EQ(fields(made), c.expected) << c.label;
    }
    // The copy is its own record.
    ScriptObject* copy = newColorTransform(std::vector<ScriptAtom>{objectValue(original)});
    (void)colorTransformCall(original, CT::kSetRedMultiplier, {integer(7)});
    // The original's red multiplier is 7 by now. A copy sharing its record would read 7 here
    // instead of 2.
    EXPECT_EQ(fields(copy), "2,3,4,5,6,7,8,9");

    // Without new, or on an object that already is something, the constructor does nothing.
    ScriptObject* plain = newObject();
    (void)callNative(kColorTransformClass, 0, objectValue(plain), {}, false);
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
    (void)callNative(kColorTransformClass, 0, objectValue(original), {integer(0)}, true);
    // The leading 7 comes from the setter call above. Running the constructor again with one
    // non-object argument would otherwise have reset the record to 1,1,1,1,0,0,0,0.
    EXPECT_EQ(fields(original), "7,3,4,5,6,7,8,9");
    EXPECT_TRUE(colorTransformCall(plain, CT::kGetRedMultiplier).isUndefined());
}

TEST_F(LegacyGeometryObjectsTest, ColorTransformPropertiesRgbAndConcat) {
    // Starts as the identity and is shared by all the setter rows. Each expected text therefore
    // includes the values set by the rows before it, and the rows cannot be reordered on their
    // own.
    ScriptObject* transform = newColorTransform(std::vector<double>{});
    const struct {
        CT setter;
        ScriptAtom value;
        const char* expected;
    } setters[] = {
        {CT::kSetRedMultiplier, number(1000.5), "1000.5,1,1,1,0,0,0,0"},
        {CT::kSetGreenMultiplier, integer(-3), "1000.5,-3,1,1,0,0,0,0"},
        {CT::kSetBlueMultiplier, text("0.25"), "1000.5,-3,0.25,1,0,0,0,0"},
        {CT::kSetAlphaMultiplier, number(0.5), "1000.5,-3,0.25,0.5,0,0,0,0"},
        {CT::kSetRedOffset, number(300.7), "1000.5,-3,0.25,0.5,300.7,0,0,0"},
        {CT::kSetGreenOffset, integer(-2), "1000.5,-3,0.25,0.5,300.7,-2,0,0"},
        {CT::kSetBlueOffset, integer(5), "1000.5,-3,0.25,0.5,300.7,-2,5,0"},
        {CT::kSetAlphaOffset, integer(-9), "1000.5,-3,0.25,0.5,300.7,-2,5,-9"},
    };
    for (const auto& c : setters) {
        // Values stay unclamped doubles: 1000.5 and 300.7 come back whole, although they are far
        // outside a colour channel's usual range.
        EXPECT_TRUE(colorTransformCall(transform, c.setter, {c.value}).isUndefined());
        EXPECT_EQ(fields(transform), c.expected) << static_cast<int>(c.setter);
    }

    // An object argument converts through its valueOf; no argument changes nothing.
    runtime().methodResult = integer(42);
    (void)colorTransformCall(transform, CT::kSetAlphaOffset, {objectValue(newObject())});
    EXPECT_NE(runtime().calledMethods.find("valueOf"), std::string::npos);
    (void)colorTransformCall(transform, CT::kSetRedMultiplier);
    // The last field is 42 from valueOf, and the first is still 1000.5 because a missing argument
    // is not converted to NaN or 0.
    EXPECT_EQ(fields(transform), "1000.5,-3,0.25,0.5,300.7,-2,5,42");

    // rgb reads the offsets truncated and unmasked.
    ScriptObject* wide = newColorTransform(std::vector<double>{1, 1, 1, 1, 300.7, 0, 0, 0});
    // 300.7 truncates to 300, and 300 * 65536 = 19660800. Masking to eight bits first would leave
    // 44 and give 2883584.
    EXPECT_EQ(textOf(colorTransformCall(wide, CT::kGetRgb)), "19660800");
    ScriptObject* mixed = newColorTransform(std::vector<double>{1, 1, 1, 1, 0x33, 0x66, 0x99, 0});
    // 0x33, 0x66 and 0x99 land in the red, green and blue bytes: 0x336699 is 3368601.
    EXPECT_EQ(textOf(colorTransformCall(mixed, CT::kGetRgb)), "3368601");
    // Writing rgb zeroes the colour multipliers and keeps the alpha pair.
    ScriptObject* coloured = newColorTransform(std::vector<double>{2, 3, 4, 0.5, 1, 1, 1, 7});
    (void)colorTransformCall(coloured, CT::kSetRgb, {integer(0x336699)});
    EXPECT_EQ(fields(coloured), "0,0,0,0.5,51,102,153,7");
    (void)colorTransformCall(coloured, CT::kSetRgb, {number(-1)});
    // Unlike the getter, the setter does split into bytes: -1 has all bits set, so each of the
    // three offsets becomes 255.
    EXPECT_EQ(fields(coloured), "0,0,0,0.5,255,255,255,7");

    // concat: offsets take the old multipliers, then the multipliers multiply.
    ScriptObject* first = newColorTransform(std::vector<double>{2, 1, 1, 1, 10, 0, 0, 0});
    ScriptObject* second = newColorTransform(std::vector<double>{0.5, 1, 1, 1, 4, 0, 0, 0});
    (void)colorTransformCall(first, CT::kConcat, {objectValue(second)});
    // Red offset: 10 + 2 * 4 = 18, with the multiplier still 2. Multiplying first would leave 2 *
    // 0.5 = 1 and give 10 + 1 * 4 = 14.
    EXPECT_EQ(fields(first), "1,1,1,1,18,0,0,0");
    ScriptObject* all = newColorTransform(std::vector<double>{2, 3, 4, 5, 1, 2, 3, 4});
    ScriptObject* by = newColorTransform(std::vector<double>{0.5, 2, -1, 0, 10, 20, 30, 40});
    (void)colorTransformCall(all, CT::kConcat, {objectValue(by)});
    // The same rule in all four channels, for example green: multiplier 3 * 2 = 6, offset 2 + 3 *
    // 20 = 62; and alpha: multiplier 5 * 0 = 0, offset 4 + 5 * 40 = 204.
    EXPECT_EQ(fields(all), "1,6,-4,0,21,62,123,204");
    // The argument is only read; the result goes into the object the method is called on.
    EXPECT_EQ(fields(by), "0.5,2,-1,0,10,20,30,40");
    // A second argument of another kind changes nothing.
    (void)colorTransformCall(all, CT::kConcat, {objectValue(numbers({{"redMultiplier", 0}}))});
    EXPECT_EQ(fields(all), "1,6,-4,0,21,62,123,204");
}

TEST_F(LegacyGeometryObjectsTest, ColorTransformArgumentsConvertBeforeTheObjectIsLookedAt) {
    // An object argument's valueOf runs even where the call then does nothing: a setter on an object
    // of another kind, a constructor without new; a getter's argument is left alone.
    ScriptObject* plain = newObject();
    ScriptObject* transform = newColorTransform(std::vector<double>{});
    // The vector holds copies of one object value, so eight arguments name the same object. Eight
    // valueOf calls are still expected, because conversion happens per argument and not per
    // object.
    const auto objects = [&](int count) { return std::vector<ScriptAtom>(count, objectValue(newObject())); };
    std::string eightCalls;
    for (int i = 0; i < 8; ++i) eightCalls += "valueOf;";
    const struct {
        const char* label;
        ScriptObject* self;
        CT method;
        std::vector<ScriptAtom> args;
        bool constructing;
        std::string called;
    } cases[] = {
        {"setter on another kind", plain, CT::kSetRedOffset, objects(1), false, "valueOf;"},
        {"rgb setter on another kind", plain, CT::kSetRgb, objects(1), false, "valueOf;"},
        {"constructor without new", plain, CT::kConstructor, objects(8), false, eightCalls},
        {"getter", transform, CT::kGetRedOffset, objects(1), false, ""},
        {"seven constructor arguments", newObject(), CT::kConstructor, objects(7), true, ""},
    };
    for (const auto& c : cases) {
        // The log only grows, so it is cleared right before the call; the exact comparison below
        // then catches extra conversions as well as missing ones.
        runtime().calledMethods.clear();
        (void)callNative(kColorTransformClass, static_cast<int32_t>(c.method), objectValue(c.self), c.args, c.constructing);
        EXPECT_EQ(runtime().calledMethods, c.called) << c.label;
    }
    // Three rows used this object, and the converted arguments must not have turned it into a
    // ColorTransform.
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
}

// A Transform needs new and exactly one argument that leads to an existing clip. A null thread in
// a row means the call comes from level 0.
TEST_F(LegacyGeometryObjectsTest, TransformConstructionFindsTheClip) {
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        ScriptThread* from;
        bool constructing;
        bool made;
    } cases[] = {
        {"clip value", {clipValue("0.a")}, nullptr, true, true},
        {"absolute path", {text("_level0.a")}, nullptr, true, true},
        {"relative path", {text("b")}, clip("0.a"), true, true},
        {"level number", {integer(0)}, nullptr, true, true},
        {"missing level", {integer(4)}, nullptr, true, false},
        {"path of nothing", {text("_level0.nothing")}, nullptr, true, false},
        {"boolean", {ScriptAtom::boolean(true)}, clip("0.a"), true, false},
        {"no argument", {}, nullptr, true, false},
        {"two arguments", {clipValue("0.a"), clipValue("0.c")}, nullptr, true, false},
        {"without new", {clipValue("0.a")}, nullptr, false, false},
    };
    for (const auto& c : cases) {
        // The relative path row depends on c.from: "b" is a child of the clip "a", so it is found
        // only when the call comes from there.
        const ScriptAtom made = newTransform(c.args, c.from, c.constructing);
        ScriptObject* object = NativeCallRecord::objectOfValue(made);
        if (!c.made) {
            // Failure is reported as undefined, not as an object without a clip, so later calls
            // never start from a half-made Transform.
            EXPECT_TRUE(made.isUndefined()) << c.label;
            continue;
        }
        // Has to be an ASSERT, since the next line dereferences the object.
        ASSERT_NE(object, nullptr) << c.label;
        EXPECT_EQ(object->kind(), ScriptObjectKind::kTransform) << c.label;
    }
}

TEST_F(LegacyGeometryObjectsTest, TransformReadsAndWritesTheClipMatrix) {
    defineGeometryClasses();
    SObject& node = nodeOf("0.a");
    // The node keeps its translation in twips, 20 to a pixel: 210 / 20 = 10.5 and 60 / 20 = 3 in
    // the matrix script receives.
    node.matrix.tx = 210;
    node.matrix.ty = 60;
    const ScriptAtom transform = newTransform({text("_level0.a")});
    EXPECT_EQ(recordedArgs(transformCall(transform, TM::kGetMatrix)), "1,0,0,1,10.5,3");

    ScriptObject* matrix = numbers({{"a", 2}, {"b", 0.5}, {"c", -1}, {"d", 0.25}, {"tx", 7.25}, {"ty", -3}});
    // Cleared first so that the Dirty check below proves the setter marked the node for redrawing,
    // and not some earlier step.
    node.clear(SObjectFlag::Dirty);
    EXPECT_TRUE(transformCall(transform, TM::kSetMatrix, {objectValue(matrix)}).isUndefined());
    // Pixels become twips on the way in: 7.25 * 20 = 145 and -3 * 20 = -60. The scale and skew
    // terms are not scaled.
    EXPECT_EQ(node.matrix.tx, 145);
    EXPECT_EQ(node.matrix.ty, -60);
    EXPECT_DOUBLE_EQ(node.matrix.getB(), 0.5);
    EXPECT_TRUE(node.has(SObjectFlag::Dirty));
    EXPECT_TRUE(node.has(SObjectFlag::ScriptControlled));
    EXPECT_EQ(recordedArgs(transformCall(transform, TM::kGetMatrix)), "2,0.5,-1,0.25,7.25,-3");

    // An object missing a property, or no object, changes nothing.
    ScriptObject* partial = numbers({{"a", 9}, {"b", 0}, {"c", 0}, {"d", 9}, {"tx", 9}});
    (void)transformCall(transform, TM::kSetMatrix, {objectValue(partial)});
    (void)transformCall(transform, TM::kSetMatrix, {integer(3)});
    // The partial object lacks only ty. Its other values would show as 9 if properties were stored
    // one by one, so the whole set has to be read before the node is touched.
    EXPECT_EQ(recordedArgs(transformCall(transform, TM::kGetMatrix)), "2,0.5,-1,0.25,7.25,-3");

    // The concatenated matrix: b's translation under a's quarter turn.
    node.matrix = MATRIX{};
    // The order is tx, ty, a, b, c, d, with the translation in twips.
    node.matrix.setValues(100, 0, 0, 1, -1, 0);
    nodeOf("0.a.b").matrix.setValues(40, 20, 1, 0, 0, 1);
    const ScriptAtom inner = newTransform({clipValue("0.a.b")});
    // The inner translation (40, 20) goes through the outer matrix: x = 0 * 40 - 1 * 20 + 100 = 80
    // twips, or 4 pixels, and y = 1 * 40 + 0 * 20 + 0 = 40 twips, or 2 pixels.
    EXPECT_EQ(recordedArgs(transformCall(inner, TM::kGetConcatenatedMatrix)), "0,1,-1,0,4,2");
}

TEST_F(LegacyGeometryObjectsTest, TransformReadsAndWritesTheClipColourTransform) {
    defineGeometryClasses();
    const ScriptAtom outer = newTransform({clipValue("0.a")});
    const ScriptAtom inner = newTransform({clipValue("0.a.b")});
    EXPECT_EQ(recordedArgs(transformCall(outer, TM::kGetColorTransform)), "1,1,1,1,0,0,0,0");

    ScriptObject* record = newColorTransform(std::vector<double>{0.999, 1, 1, 0.5, 10, -20.7, 300, 0});
    EXPECT_TRUE(transformCall(outer, TM::kSetColorTransform, {objectValue(record)}).isUndefined());
    const ColorTransform& engine = nodeOf("0.a").auxiliary().colorTransform;
    // Multipliers are stored in 256ths and truncated: 0.999 * 256 = 255.744 becomes 255, and 0.5
    // becomes 128. Offsets are truncated towards zero, so -20.7 becomes -20 and not -21.
    EXPECT_EQ(engine.channels.red.multiply, 255);
    EXPECT_EQ(engine.channels.alpha.multiply, 128);
    EXPECT_EQ(engine.channels.green.add, -20);
    EXPECT_EQ(engine.flags, ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit);
    // The rounding is visible to script: 255 / 256 reads back as 0.99609375, not 0.999. The offset
    // 300 is not clamped to 255.
    EXPECT_EQ(recordedArgs(transformCall(outer, TM::kGetColorTransform)), "0.99609375,1,1,0.5,10,-20,300,0");
    // Only a ColorTransform object is taken.
    (void)transformCall(outer, TM::kSetColorTransform, {objectValue(numbers({{"redMultiplier", 0}}))});
    EXPECT_EQ(nodeOf("0.a").auxiliary().colorTransform.channels.red.multiply, 255);

    // The inner clip's concatenated transform includes the outer one's.
    (void)transformCall(outer, TM::kSetColorTransform,
                        {objectValue(newColorTransform(std::vector<double>{0.5, 1, 1, 1, 10, 0, 0, 0}))});
    (void)transformCall(inner, TM::kSetColorTransform,
                        {objectValue(newColorTransform(std::vector<double>{0.5, 1, 1, 1, 20, 0, 0, 0}))});
    // The outer transform is applied after the inner one: multiplier 0.5 * 0.5 = 0.25, offset 10 +
    // 0.5 * 20 = 20. The opposite order would give an offset of 20 + 0.5 * 10 = 25.
    EXPECT_EQ(recordedArgs(transformCall(inner, TM::kGetConcatenatedColorTransform)), "0.25,1,1,1,20,0,0,0");
    // The plain getter still answers the clip's own values, so the concatenation was not written
    // back to the node.
    EXPECT_EQ(recordedArgs(transformCall(inner, TM::kGetColorTransform)), "0.5,1,1,1,20,0,0,0");
}

TEST_F(LegacyGeometryObjectsTest, TransformPixelBoundsAndAGoneClip) {
    defineGeometryClasses();
    const ScriptAtom transform = newTransform({clipValue("0.c")});
    EXPECT_EQ(recordedArgs(transformCall(transform, TM::kGetPixelBounds)), "0,0,0,0");
    // SRECT lists xMin, xMax, yMin, yMax, while the Rectangle class receives x, y, width, height:
    // width 20 - (-1) = 21 and height 4 - 1 = 3.
    geometryRuntime().pixelBounds = SRECT{-1, 20, 1, 4};
    EXPECT_EQ(recordedArgs(transformCall(transform, TM::kGetPixelBounds)), "-1,1,21,3");
    // Unused indices and other objects answer nothing.
    EXPECT_TRUE(transformCall(transform, static_cast<TM>(104)).isUndefined());
    EXPECT_TRUE(transformCall(objectValue(newObject()), TM::kGetMatrix).isUndefined());

    // The Transform object outlives its clip. From here on its getters have to answer undefined
    // instead of reaching for the removed node.
    removeClip(runtime(), *clip("0.c"));
    EXPECT_TRUE(transformCall(transform, TM::kGetMatrix).isUndefined());
    EXPECT_TRUE(transformCall(transform, TM::kGetPixelBounds).isUndefined());
}

TEST_F(LegacyGeometryObjectsTest, GeometryMakersNeedTheirScriptClasses) {
    std::vector<ScriptAtom> none;
    NativeCallRecord call = callRecord(none);
    // No class exists in the global object yet, so there is nothing to construct from and the
    // result stays undefined.
    makeMatrixObject(call, MATRIX{});
    EXPECT_TRUE(call.result.isUndefined());
    makeBitmapDataObject(call, std::make_shared<NativeBitmapData>(10, 2, 2, false, 0));
    EXPECT_TRUE(call.result.isUndefined());

    defineGeometryClasses();
    makeRectangleObject(call, -3, 4, 50, 0);
    // The numbers reach the constructor unchanged; this maker does no twip conversion.
    EXPECT_EQ(recordedArgs(call.result), "-3,4,50,0");
    ColorTransform engine;
    // A negative multiplier survives the conversion: -64 / 256 = -0.25.
    engine.channels.blue = {-64, 255};
    makeColorTransformObject(call, engine);
    EXPECT_EQ(recordedArgs(call.result), "1,1,-0.25,1,0,0,255,0");
    // Constructing through a script class uses the action stack, and a value left behind would
    // shift what the calling script finds there.
    EXPECT_EQ(action_->top(), 0u);

    const float floats[] = {1.5f, -2.0f, 0.1f};
    numberArrayFromFloats(call, floats, 3);
    // The floats are widened to double, so 0.1f shows its single-precision error, while 1.5 and -2
    // are exact.
    EXPECT_EQ(elementsOf(call.result), "[1.5,-2,0.100000001490116]");
}

TEST_F(LegacyGeometryObjectsTest, ADisplacementMapPointIsMadeFromTheCallingTimeline) {
    constexpr uint32_t kDisplacementClass = 1111;
    // "lumio.geom.Point" is a variable of level 0's timeline only, not of the global object.
    defineClass("lumio.geom", "Point");
    ScriptObject* timeline = runtime().legacyObjectOf(*level0_);
    // The value is read before the global variable is deleted, because the timeline gets the same
    // package object and not a rebuilt one.
    const ScriptAtom package = runtime_->global->findSlotExact(name("lumio"))->value.unwrapped();
    (void)timeline->setVariable(name("lumio"), package, 0);
    (void)runtime_->global->deleteVariable(name("lumio"));
    ScriptObject* filter = newObject();
    (void)callNative(kDisplacementClass, 0, objectValue(filter), {}, true, level0_);
    ScriptObject* point = numbers({{"x", 5.9}, {"y", -6}});
    (void)callNative(kDisplacementClass, 4, objectValue(filter), {objectValue(point)}, false, level0_);
    // Index 4 writes the point and index 3 reads it, with 5.9 truncated to 5. Since the class can
    // be reached only through level 0's timeline, a lookup limited to the global object would find
    // no Point to construct.
    EXPECT_EQ(recordedArgs(callNative(kDisplacementClass, 3, objectValue(filter), {}, false, level0_)), "5,-6");
    EXPECT_EQ(action_->top(), 0u);
}

TEST_F(LegacyGeometryObjectsTest, BitmapDataObjectsAreInstancesOfTheirClass) {
    ScriptObject* bitmapClass = defineClass("lumio.display", "BitmapData");
    // Taken from the class itself, so the check below compares identities and not merely similar
    // objects.
    ScriptObject* prototype = NativeCallRecord::objectOfValue(bitmapClass->findSlotExact(name("prototype"))->value);
    auto bitmap = std::make_shared<NativeBitmapData>(10, 2, 2, false, 0);
    std::vector<ScriptAtom> none;
    NativeCallRecord call = callRecord(none);
    makeBitmapDataObject(call, bitmap);
    ScriptObject* made = NativeCallRecord::objectOfValue(call.result);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind(), ScriptObjectKind::kBitmapData);
    // The link to the class prototype is what lets script methods defined on the class work on an
    // object made natively.
    EXPECT_EQ(made->prototypeLink(), prototype);
    const ScriptVariable* constructor = made->findSlotExact(name("constructor"));
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(NativeCallRecord::objectOfValue(constructor->value), bitmapClass);
    // Masked to these two bits, so other flags on the slot do not matter. They keep the
    // constructor out of property enumeration and protect it from deletion.
    EXPECT_EQ(constructor->getFlags() & (kDontEnum | kDontDelete), kDontEnum | kDontDelete);
    // The argument lookup of the bitmap natives finds it.
    EXPECT_EQ(resolveBitmapArg(call, call.result, false).get(), bitmap.get());
}

TEST_F(LegacyGeometryObjectsTest, BitmapRegionArguments) {
    auto bitmap = std::make_shared<NativeBitmapData>(10, 8, 8, true, 0);
    // Default-constructed, so it has no pixels: the argument does hold a bitmap, yet the status
    // differs from that of an object with none attached.
    auto empty = std::make_shared<NativeBitmapData>();
    ScriptObject* valid = newObject();
    attachLegacyBitmap(*valid, bitmap);
    ScriptObject* invalid = newObject();
    attachLegacyBitmap(*invalid, empty);
    // Gives the edges xMin 1, xMax 4, yMin -2, yMax 2 in whole pixels: the fractions of 1.9 and
    // 4.5 are dropped, and the negative y is not clipped to the bitmap.
    const ScriptAtom rectangle = objectValue(numbers({{"x", 1.9}, {"y", -2}, {"width", 3}, {"height", 4.5}}));
    const ScriptAtom point = objectValue(numbers({{"x", 5}, {"y", 6}}));
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        BitmapRegionStatus status;
        SRECT rect;
        SPOINT at;
    } cases[] = {
        {"all three", {objectValue(valid), rectangle, point}, BitmapRegionStatus::kOk, {1, 4, -2, 2}, {5, 6}},
        {"no point", {objectValue(valid), rectangle}, BitmapRegionStatus::kOk, {1, 4, -2, 2}, {0, 0}},
        {"no bitmap", {objectValue(newObject()), rectangle, point}, BitmapRegionStatus::kNoBitmap, {}, {}},
        {"no pixels", {objectValue(invalid), rectangle, point}, BitmapRegionStatus::kNoContent, {}, {}},
        {"no rectangle", {objectValue(valid), point, point}, BitmapRegionStatus::kNoRectangle, {}, {}},
        {"nothing", {}, BitmapRegionStatus::kNoBitmap, {}, {}},
    };
    for (const auto& c : cases) {
        // A named copy, because the call record keeps a pointer into the vector, which must live
        // as long as the record is used.
        std::vector<ScriptAtom> args = c.args;
        NativeCallRecord call = callRecord(args);
        std::shared_ptr<NativeBitmapData> found;
        SRECT rect;
        // Starts at -1, -1 so that the row without a point proves the function writes 0, 0 itself.
        SPOINT at{-1, -1};
        EXPECT_EQ(readBitmapRegionArguments(call, &found, &rect, &at), c.status) << c.label;
        // The output values are checked only for kOk; the failing rows promise nothing about them.
        if (c.status != BitmapRegionStatus::kOk) continue;
        EXPECT_EQ(found.get(), bitmap.get()) << c.label;
        EXPECT_EQ(rect, c.rect) << c.label;
        EXPECT_EQ(at.x, c.at.x) << c.label;
        EXPECT_EQ(at.y, c.at.y) << c.label;
    }
}

TEST_F(LegacyGeometryObjectsTest, ScaleGridFromARectangleArgument) {
    SObject& node = nodeOf("0.a");
    // Stored in twips as xMin, xMax, yMin, yMax: 1 * 20 = 20, (1 + 3) * 20 = 80, 2 * 20 = 40, (2 +
    // 4.5) * 20 = 130. The half pixel is kept here, unlike in the bitmap region.
    const ScriptAtom grid = objectValue(numbers({{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4.5}}));
    const ScriptAtom flat = objectValue(numbers({{"x", 1}, {"y", 2}, {"width", 0}, {"height", 0}}));
    const ScriptAtom negative = objectValue(numbers({{"x", 1}, {"y", 2}, {"width", -3}, {"height", 4}}));
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        bool applied;
        SRECT stored;
    } cases[] = {
        {"a rectangle", {grid}, true, {20, 80, 40, 130}},
        {"zero size", {flat}, true, {20, 20, 40, 40}},
        {"negative width", {negative}, false, SRECT{}},
        {"two arguments", {grid, grid}, false, SRECT{}},
        {"not a rectangle", {integer(5)}, false, SRECT{}},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAtom> args = c.args;
        NativeCallRecord call = callRecord(args);
        node.clear(SObjectFlag::Dirty);
        EXPECT_EQ(setScaleGridFromArgument(node, call), c.applied) << c.label;
        // One node serves all the rows, so a refused argument has to clear the grid: the negative
        // width follows a row that stored 20, 20, 40, 40, and an empty rectangle is expected
        // afterwards.
        EXPECT_EQ(node.auxiliary().scale9Grid, c.stored) << c.label;
        // Checked for refused rows too, since clearing the grid also changes how the clip is
        // drawn.
        EXPECT_TRUE(node.has(SObjectFlag::Dirty)) << c.label;
    }
    EXPECT_TRUE(node.has(SObjectFlag::ScriptControlled));
    // The timeline goes on driving a clip of a movie of LMV 8 or older.
    (void)loadLevel(1, clipsMovie(8));
    SObject& older = nodeOf("1.a");
    std::vector<ScriptAtom> args = {grid};
    NativeCallRecord call = callRecord(args);
    EXPECT_TRUE(setScaleGridFromArgument(older, call));
    EXPECT_TRUE(older.has(SObjectFlag::Dirty));
    // The call record still belongs to level 0, whose movie is version 10, so it is the clip's own
    // movie that decides about this flag, not the calling one.
    EXPECT_FALSE(older.has(SObjectFlag::ScriptControlled));
}

}  // namespace geometry_objects_test
}  // namespace lumio::testing
