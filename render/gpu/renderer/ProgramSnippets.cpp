/*
 * Builds the GLSL source of display programs from a ProgramKey by appending text snippets to a
 * ShaderSource. assembleProgram picks an assembler by kind; it writes the vertex stage, then a
 * fragment stage that computes cur_color, applies the colour transform and blend where the kind
 * has them, and writes gl_FragColor. The snippets share shader locals such as world_pos, len and
 * cur_color, so one may use what an earlier one declared, and their order matters. cur_color has
 * to be premultiplied by the time the blend is added.
 */
#include "render/gpu/renderer/ProgramSnippets.h"

#include "base/geom/BlendMode.h"
#include "base/geom/ColorTransform.h"
#include "render/gpu/gl/ShaderSource.h"

#include <array>
#include <string>

namespace lumio {

namespace {

constexpr int32_t kVS = ShaderSource::kVertexStage;
constexpr int32_t kFS = ShaderSource::kFragmentStage;

// Turns a straight colour into the premultiplied form that the blend bodies below work on.
constexpr const char* kPremultiplyLine = "cur_color.rgb *= cur_color.a;\n";
constexpr const char* kFramebufferFetchLine = "#extension GL_NV_shader_framebuffer_fetch : enable\n";

// The fragment blend of each mode 1 to 14 against the target colour the extension provides.
constexpr std::array<const char*, static_cast<size_t>(BlendMode::Shader)> kShaderBlendBodies = {
    nullptr,
    // 1 normal
    "float a = 1.0 - cur_color.a;\ncur_color = gl_LastFragColor * a + cur_color;\n",
    // 2 layer
    "float a = 1.0 - cur_color.a;\ncur_color = gl_LastFragColor * a + cur_color;\n",
    // 3 multiply
    "float sa = 1.0 - cur_color.a;\nfloat da = 1.0 - gl_LastFragColor.a;\ncur_color = sa * gl_LastFragColor + (da + "
    "gl_LastFragColor) * cur_color;\n",
    // 4 screen
    "cur_color = ( gl_LastFragColor + cur_color ) - ( gl_LastFragColor * cur_color );\n",
    // 5 lighten
    "vec4 t = gl_LastFragColor + cur_color;\nvec4 k1 = t - gl_LastFragColor * cur_color.a;\nvec4 k0 = t - cur_color * "
    "gl_LastFragColor.a;\nk0.a = k1.a;\ncur_color = max(k0,k1);\n",
    // 6 darken
    "vec4 t = gl_LastFragColor + cur_color;\nvec4 k1 = t - gl_LastFragColor * cur_color.a;\nvec4 k0 = t - cur_color * "
    "gl_LastFragColor.a;\nk0.a = k1.a;\ncur_color = min(k0,k1);\n",
    // 7 difference
    "vec4 k1 = cur_color * gl_LastFragColor.a;\nvec4 k0 = gl_LastFragColor * cur_color.a;\nvec4 t = min(k0,k1);\nt.a = "
    "k1.a;\nt.rgb += t.rgb;\ncur_color = gl_LastFragColor + cur_color - t;\n",
    // 8 add
    "cur_color += gl_LastFragColor;\n",
    // 9 subtract
    "cur_color.rgb = gl_LastFragColor.rgb - cur_color.rgb;\ncur_color.a += gl_LastFragColor.a;\n",
    // 10 invert
    "{\n    vec4 tf = gl_LastFragColor * cur_color.a;\n    tf.rgb += tf.rgb;\n    cur_color = gl_LastFragColor + "
    "cur_color.a - tf;\n}\n",
    // 11 alpha
    "cur_color = gl_LastFragColor * cur_color.a;\n",
    // 12 erase
    "cur_color = gl_LastFragColor * ( 1.0 - cur_color.a );\n",
    // 13 overlay: selects on the target
    "vec4 k0 = (1.0 - cur_color.a)*gl_LastFragColor + ( (1.0-gl_LastFragColor.a) + 2.0*gl_LastFragColor   ) * "
    "cur_color;\nvec4 k1 = gl_LastFragColor + cur_color - ( gl_LastFragColor * ( 2.0 * cur_color - cur_color.a ) + "
    "gl_LastFragColor.a * ( cur_color.a - cur_color) );\nbvec4 selk = lessThanEqual ( gl_LastFragColor, "
    "vec4(gl_LastFragColor.a*0.5) );\ncur_color = mix ( k1,k0,vec4(selk) );\n",
    // 14 hard light: selects on the source
    "vec4 k0 = (1.0 - cur_color.a)*gl_LastFragColor + ( (1.0-gl_LastFragColor.a) + 2.0*gl_LastFragColor   ) * "
    "cur_color;\nvec4 k1 = gl_LastFragColor + cur_color - ( gl_LastFragColor * ( 2.0 * cur_color - cur_color.a ) + "
    "gl_LastFragColor.a * ( cur_color.a - cur_color) );\nbvec4 selk = lessThanEqual ( cur_color, vec4(cur_color.a*0.5) "
    ");\ncur_color = mix ( k1,k0,vec4(selk) );\n",
};

// A blend body of the table reading the destination from the copy below the layer instead of the
// extension's target colour.
std::string backdropBlendBody(uint32_t blendMode) {
    // gl_FragCoord is in window pixels; the scale turns it into a coordinate of the backdrop
    // texture. dst_color is declared first because the blend body that follows reads it.
    std::string body = "vec4 dst_color = texture2D(u_backdrop, gl_FragCoord.xy * u_backdropScale);\n";
    // Mode 0 and modes past the table have no body: cur_color then stays the layer's own colour.
    if (blendMode >= kShaderBlendBodies.size() || kShaderBlendBodies[blendMode] == nullptr) return body;
    const std::string fetched = "gl_LastFragColor";
    std::string text = kShaderBlendBodies[blendMode];
    // The replacement does not contain the searched name, so searching on from the same place
    // comes to an end. A body must name the target colour by exactly this word to be usable here.
    for (size_t at = text.find(fetched); at != std::string::npos; at = text.find(fetched, at)) {
        text.replace(at, fetched.size(), "dst_color");
    }
    return body + text;
}

// Gives the normal a quarter turn to get the tangent, (0, 1) to (1, 0), and maps it as a
// direction, without the offset. It assigns len instead of declaring it, so the normal snippet
// must come first. It also reads u_modelTransform, which scale-9 programs do not declare. The
// small constant keeps the inverse root finite for a zero tangent.
constexpr const char* kTangentLines =
    "vec2 model_tang = vec2(a_normal.y, -a_normal.x);\nvec2 world_tang = model_tang.xy * u_modelTransform.xw\n"
    "                + model_tang.yx * u_modelTransform.zy;\nlen = dot(world_tang,world_tang);\nfloat invlen = "
    "inversesqrt(len+(0.000062));\n";

// What the vertex stage of a fill program is asked to produce.
struct FillVertexShape {
    bool scale9;
    bool scale9Mapping;
    // The key's geometry kind: below kHairline a fill, above it a stroke whose vertices are pushed
    // off the centre line.
    uint8_t geometry;
    // v_texCoord has four components, for lookups that divide by its z.
    bool vec4Coords;
    bool wantsTexCoords;
    bool uvt;
};

// Whether the texture coordinates are the vertices' (u, v, t) attribute: four-component coordinates
// of a fill (not a stroke) that carries one.
bool vertexUvt(const FillVertexShape& v) { return v.uvt && v.vec4Coords && v.geometry < ProgramKey::kHairline; }

// Computes world_pos, moves it for strokes and joins, derives v_texCoord, then writes gl_Position.
// The order matters: a stroke's texture coordinates come from the moved position, and taken
// earlier both edges would get the centre line's texel.
void appendFillVertexStage(ShaderSource& s, const FillVertexShape& v) {
    // Model-to-world transform (scale-9 grids map through their slice matrices instead).
    if (v.scale9) {
        s.addDeclarations(kVS,
                          "uniform vec4 u_viewTransform;\nuniform float u_screenDepth;\nattribute vec2 a_position;\n");
    } else {
        s.addDeclarations(kVS,
                          "uniform vec4 u_viewTransform;\nuniform vec4 u_modelTransform;\nuniform vec4 "
                          "u_modelOffset;\nuniform float u_screenDepth;\nattribute vec2 a_position;\n");
    }
    s.bindAttribute(ProgramLocations::kPosition, "a_position");
    if (!v.scale9) {
        // x becomes x * T.x + y * T.z and y becomes x * T.y + y * T.w, plus the offset. With
        // u_modelTransform (2, 0, 0, 3) and an offset of (10, 20), the point (5, 4) lands on (20,
        // 32).
        s.addBody(kVS,
                  "vec4 world_pos;\nvec4 object_pos;\nobject_pos = vec4(vec3(a_position, 0.0), 1.0);\nworld_pos = "
                  "vec4(vec3(object_pos.xy*u_modelTransform.xw + object_pos.yx*u_modelTransform.zy, "
                  "0)+u_modelOffset.xyz,1.0);\n");
    } else {
        s.addBody(kVS, "vec4 world_pos;\nvec4 object_pos;\nobject_pos = vec4(vec3(a_position, 0.0), 1.0);\n");
        s.addDeclarations(kVS,
                          "uniform\tvec4 s9_inner;\t\t\nuniform\tmat4 s9_slice[9];\t\nuniform\tmat4 "
                          "s9_toRoot;\t\t\nuniform\tmat4 s9_composite;\t\n");
        // The slice index counts rows by 3 and columns by 1, and a point on a grid line belongs to
        // the later slice. With s9_inner (10, 10, 90, 90), the point (50, 95) gives 3 + 3 + 1 + 0
        // = 7, the middle column of the last row. The stroke snippet below reads slice again, so
        // it has to follow this one.
        s.addBody(kVS,
                  "// <scale9>9  \nvec4 pt9 = s9_composite * vec4( a_position.x, a_position.y, 0.0, 1.0 );\t\t\nfloat "
                  "slice = 3.0*step( s9_inner.y, pt9.y ) + 3.0*step( s9_inner.w, pt9.y );\t\nslice += step( "
                  "s9_inner.x, pt9.x ) + step( s9_inner.z, pt9.x );\t\t\t\t\npt9 = s9_slice[int(slice)] * "
                  "pt9;\t\t\t\t\t\t\t\t\t\t\t\nworld_pos = s9_toRoot * pt9;\t\t\t\t\t\n// </scale9> \n");
        if (v.scale9Mapping) s.addDeclarations(kVS, "uniform mat4 s9_mapping; \n");
    }
    // Strokes extrude along the transformed normal: through the inverse transpose of the model
    // matrix, or under a grid of the vertex's own slice mapping (so the offset stays perpendicular to
    // the mapped centre line and keeps its device width in every slice).
    if (v.geometry > ProgramKey::kHairline) {
        // Hairlines are left out: their vertices stay where the position transform puts them.
        s.addDeclarations(kVS, "uniform float u_halfStrokeWidth;\nattribute vec2 a_normal;\n");
        if (v.scale9) {
            s.addBody(kVS,
                      "mat4 s9_linear = s9_toRoot * s9_slice[int(slice)] * s9_composite;\nfloat s9_det = "
                      "s9_linear[0][0]*s9_linear[1][1] - s9_linear[0][1]*s9_linear[1][0];\nvec2 world_norm = "
                      "vec2(s9_linear[1][1]*a_normal.x - s9_linear[1][0]*a_normal.y, "
                      "s9_linear[0][0]*a_normal.y - s9_linear[0][1]*a_normal.x) / s9_det;\n");
        } else {
            s.addDeclarations(kVS, "uniform vec4 u_normalMatrix;\n");
            s.addBody(kVS,
                      "vec2 world_norm = vec2(dot(u_normalMatrix.xy,a_normal), dot(u_normalMatrix.zw,a_normal));\n");
        }
        // The normal is normalised before it is scaled, so the offset is u_halfStrokeWidth long
        // whatever the model scale. The constant keeps a zero normal from dividing by zero and
        // costs next to nothing: a unit normal comes out at 0.99997 of the half width. world_norm
        // keeps the scaled value, which the round snippet uses again.
        s.addBody(kVS,
                  "float len = dot(world_norm,world_norm);\nlen = inversesqrt(len+(0.000062));\nlen *= "
                  "u_halfStrokeWidth;\nworld_norm *= len;\nworld_pos += vec4(vec3(world_norm,0.0),0.0);\n");
        s.bindAttribute(ProgramLocations::kNormal, "a_normal");
    }
    // Caps and joins push along the tangent as well.
    if (v.geometry == ProgramKey::kSquareStroke) {
        // Pushes the vertex along the tangent by a_squareid * a_angle.x half widths; an id of 0
        // leaves it where the normal put it. The square, round and miter ids can share the
        // location kJoinId because one program holds at most one of these branches.
        s.addDeclarations(kVS, "attribute vec2 a_angle;\nattribute float a_squareid;\n");
        s.addBody(kVS, kTangentLines);
        s.addBody(kVS,
                  "world_tang *= (invlen * u_halfStrokeWidth);\nworld_pos += vec4(a_squareid * a_angle.x * "
                  "world_tang, 0,0);\n");
        s.bindAttribute(ProgramLocations::kAngle, "a_angle");
        s.bindAttribute(ProgramLocations::kJoinId, "a_squareid");
    } else if (v.geometry == ProgramKey::kRoundStroke) {
        s.addDeclarations(kVS, "attribute vec2 a_angle;\nattribute float a_roundid;\nvarying vec2 v_rejectUV;\n");
        s.addBody(kVS, "float roundscale = a_roundid * (1.0 - a_angle.y);\n");
        s.addBody(kVS, kTangentLines);
        // world_norm already contains the half width, so both pushes are measured in half widths.
        // With a_roundid 1 and a_angle (0.5, 0.75), roundscale is 0.25 and the vertex moves 0.125
        // along the tangent and 0.1875 along the normal.
        s.addBody(kVS,
                  "world_tang *= (invlen * u_halfStrokeWidth);\nworld_pos += vec4(roundscale * a_angle.x * "
                  "world_tang, 0,0);\nworld_pos += vec4(roundscale * a_angle.y * world_norm, 0,0);\nv_rejectUV = "
                  "vec2((a_roundid!=0.0)? 1.0 : a_angle.y,a_angle.x);\n");
        s.bindAttribute(ProgramLocations::kAngle, "a_angle");
        s.bindAttribute(ProgramLocations::kJoinId, "a_roundid");
    } else if (v.geometry == ProgramKey::kMiterStroke) {
        s.addDeclarations(kVS, "uniform float u_miterLimit;\nattribute vec2 a_angle;\nattribute float a_miterid;\n");
        // The ratio of the two a_angle components is the push along the tangent in half widths,
        // held within the limit: (0.6, 0.2) gives 3, which a u_miterLimit of 2 cuts to 2. The sign
        // of a_miterid chooses the direction, and 0 leaves the vertex unmoved.
        s.addBody(kVS, "float miterscale = a_miterid * clamp(a_angle.x/a_angle.y, -u_miterLimit, u_miterLimit);\n");
        s.addBody(kVS, kTangentLines);
        s.addBody(kVS,
                  "world_tang *= (invlen * u_halfStrokeWidth * miterscale);\nworld_pos += "
                  "vec4(world_tang,0.0,0.0);\n");
        s.bindAttribute(ProgramLocations::kAngle, "a_angle");
        s.bindAttribute(ProgramLocations::kJoinId, "a_miterid");
    }
    // Texture coordinates: a vertex's own (u, v, t) values wherever the vertex lands (a scaling grid
    // moves the vertices and the texture goes with them), else from object positions for plain
    // fills and from world positions otherwise.
    if (v.wantsTexCoords) {
        s.addDeclarations(kVS, "uniform mat4 u_textureMatrix;\n");
        // The type must match the fragment stage's own declaration of v_texCoord, or the program
        // does not link.
        s.addDeclarations(kVS, v.vec4Coords ? "varying highp vec4 v_texCoord;\n" : "varying vec2 v_texCoord;\n");
        const bool objectSpace = v.geometry < ProgramKey::kHairline && !v.scale9;
        if (vertexUvt(v)) {
            s.addDeclarations(kVS, "attribute vec3 a_uvt;\n");
            s.bindAttribute(ProgramLocations::kUvt, "a_uvt");
            // gl_Position has w = 1, so varyings are interpolated linearly on screen. Passing u *
            // t, v * t and t and dividing per fragment brings the perspective back: under an
            // identity matrix, u = 0.5 and t = 0.25 pass 0.125 and 0.25, whose quotient is 0.5
            // again.
            s.addBody(
                kVS,
                "vec4 tmpuvt = vec4(a_uvt,1.0);\ntmpuvt.xy *= tmpuvt.z;\nv_texCoord = u_textureMatrix * tmpuvt;\n");
        } else if (objectSpace && !v.vec4Coords) {
            s.addBody(kVS, "v_texCoord = (u_textureMatrix * object_pos).xy;\n");
        } else if (objectSpace) {
            s.addBody(kVS, "v_texCoord = u_textureMatrix * object_pos;\n");
        } else if (v.scale9Mapping) {
            // This form and the next assign a vec2. assembleFillProgram refuses the keys that
            // would pair them with a four-component v_texCoord.
            s.addBody(kVS, "v_texCoord = ( u_textureMatrix * s9_mapping * world_pos).xy;\n");
        } else {
            s.addBody(kVS, "v_texCoord = (u_textureMatrix * world_pos).xy;\n");
        }
    }
    // u_viewTransform holds a scale in xy and an offset in zw: with (0.0025, -0.005, -1, 1) the
    // world point (400, 100) goes to (0, 0.5). Depth is one uniform value for the whole draw.
    s.addBody(kVS,
              "gl_Position = vec4(vec3(u_viewTransform.xy * world_pos.xy + "
              "u_viewTransform.zw,u_screenDepth),1.0);\n");
}

// Writes the fragment code that reads a bitmap or a video frame into cur_color, which the caller
// must have declared, followed by the channel swap and the colour transform. The colour read is
// treated as premultiplied.
void appendBitmapLookup(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    const bool vec4Coords = (key.flags & ProgramKey::kProjectiveCoords) != 0;
    const bool repeat = (key.flags & ProgramKey::kShaderRepeat) != 0;
    s.addDeclarations(kFS, vec4Coords ? "varying highp vec4 v_texCoord;\n" : "varying vec2 v_texCoord;\n");
    const bool opaqueLuma = (key.flags & ProgramKey::kYuvOpaque) != 0;
    // The opaque flag wins when both video flags are set.
    const bool alphaLuma = !opaqueLuma && (key.flags & ProgramKey::kYuvWithAlpha) != 0;
    if (opaqueLuma || alphaLuma) {
        // Two-plane video: luma (and alpha) from the first plane, chroma from the second.
        s.addDeclarations(kFS,
                          "uniform sampler2D u_ytexture;\nuniform sampler2D u_uvtexture;\nuniform mat3 "
                          "u_yuvtorgb;\nuniform vec3 u_yuvoffset;\n");
        s.addSampler(0, "u_ytexture", 0);
        s.addSampler(1, "u_uvtexture", 0);
        // Luma sits in red for the moment; the chroma pair fills green and blue next, and the
        // matrix then turns the three into RGB in place.
        s.addBody(kFS, opaqueLuma ? "cur_color.r = texture2D(u_ytexture, v_texCoord).r;\ncur_color.a = 1.0;\n"
                                  : "cur_color.ra = texture2D(u_ytexture, v_texCoord).ra;\n");
        s.addBody(kFS, "cur_color.gb = texture2D(u_uvtexture, v_texCoord).ra;\n");
        // The vector stands to the left of the matrix, so each output channel is the dot product
        // with one column of u_yuvtorgb. Swapping the operands would need the transposed matrix.
        s.addBody(kFS,
                  "cur_color.rgb = (cur_color.rgb + u_yuvoffset) * u_yuvtorgb;\ncur_color.rgb = clamp( cur_color.rgb, "
                  "0.0, 1.0 );\n");
    } else {
        s.addDeclarations(kFS, "uniform sampler2D u_texture;\n");
        s.addSampler(0, "u_texture", 0);
        if (!vec4Coords && !repeat) {
            s.addBody(kFS, "cur_color = texture2D(u_texture, v_texCoord);\n");
        } else if (!vec4Coords) {
            // fract does the repeating in the shader: 2.25 reads at 0.25 and -0.25 at 0.75.
            s.addBody(kFS, "vec2 tmptexCoord = fract(v_texCoord);\ncur_color = texture2D(u_texture, tmptexCoord);\n");
        } else if (!repeat && options.projectiveLookup) {
            // texture2DProj divides by the third component itself, so no division is written out.
            s.addBody(kFS, "cur_color = texture2DProj(u_texture, v_texCoord.xyz);\n");
        } else {
            // Divides by z by hand before wrapping: (3, 1, 2) becomes (1.5, 0.5) and reads at
            // (0.5, 0.5).
            s.addBody(kFS,
                      "vec2 tmptexCoord = fract(v_texCoord.xy/v_texCoord.z);\ncur_color = texture2D(u_texture, "
                      "tmptexCoord);\n");
        }
    }
    // Comes before the colour transform so that its red and blue factors meet the right channels.
    if ((key.flags & ProgramKey::kSwapRedBlue) != 0) s.addBody(kFS, "cur_color = cur_color.zyxw;\n");
    appendColorTransform(s, (key.flags & ProgramKey::kColorTransform) != 0,
                         (key.flags & ProgramKey::kAlphaOnlyTransform) != 0, true);
}

// The colour ramp is read along x; the gradient type decides how v_texCoord becomes that position.
void appendGradientLookup(ShaderSource& s, uint8_t gradientType) {
    s.addDeclarations(kFS, "varying vec2 v_texCoord;\nuniform sampler2D u_texture;\n");
    s.addSampler(0, "u_texture", 0);
    switch (gradientType) {
        case 0: s.addBody(kFS, "cur_color = texture2D(u_texture, v_texCoord);\n"); break;
        case 1:
            // The distance from the origin is the ramp position, so the unit circle is the ramp's
            // end: (0.6, 0.8) reads at 1.
            s.addBody(kFS, "float len = length( v_texCoord );\ncur_color = texture2D(u_texture, vec2(len, 0.0));\n");
            break;
        default:
            // Circles grow from the focal point at 0 to the unit circle at 1, and x becomes the
            // position of the circle through this fragment, the larger root of a quadratic. With
            // u_focal 0.5 and u_focalDenom 1 - 0.25 = 0.75, the point (1, 0) gives (0.25 + 0.5) /
            // 0.75 = 1, and the focal point itself gives 0. u_focalDenom must not be 0, so the
            // focal point has to stay off the unit circle.
            s.addDeclarations(kFS, "uniform float u_focal;\nuniform float u_focalDenom;\n");
            s.addBody(kFS,
                      "float x = (v_texCoord.x - u_focal);\nx = ((x*u_focal) + sqrt( x*x + "
                      "(v_texCoord.y*v_texCoord.y)*u_focalDenom)) / u_focalDenom;\ncur_color = texture2D(u_texture, "
                      "vec2(x, 0.0));\n");
            break;
    }
}

// The vertex stage of a batch program: world positions, placed at the batch's depth, and one more
// attribute (declared with its varying) that the pass line hands on.
void appendBatchVertexStage(ShaderSource& s, const char* declarations, int32_t location, const char* attribute,
                            const char* passLine) {
    s.addDeclarations(kVS, "uniform vec4 u_viewTransform;\nuniform float u_screenDepth;\nattribute vec2 a_position;\n");
    s.addDeclarations(kVS, declarations);
    s.bindAttribute(ProgramLocations::kPosition, "a_position");
    // The name must be the attribute that the declarations introduce and the pass line reads.
    s.bindAttribute(location, attribute);
    s.addBody(kVS, passLine);
    s.addBody(kVS,
              "gl_Position = vec4(vec3(u_viewTransform.xy * a_position + u_viewTransform.zw,u_screenDepth),1.0);\n");
}

}  // namespace

// Whether the transform does nothing beyond scaling alpha by 0 to 1, with 256 as 1. The unsigned
// cast turns a negative factor into a large one, -1 into 65535, and so rejects it. The identity
// passes too.
bool alphaOnlyTransform(const ColorTransform& ct) {
    const auto& ch = ct.channels;
    return static_cast<uint16_t>(ch.alpha.multiply) <= 256 && ch.red.multiply == 256 && ch.green.multiply == 256 &&
           ch.blue.multiply == 256 && ch.alpha.add == 0 && ch.red.add == 0 && ch.green.add == 0 && ch.blue.add == 0;
}

// Leaves cur_color premultiplied on each path, which the blend snippets count on, provided the
// premultiplied argument describes the incoming colour correctly. alphaOnly has no effect without
// hasTransform.
void appendColorTransform(ShaderSource& source, bool hasTransform, bool alphaOnly, bool premultiplied) {
    if (hasTransform && alphaOnly) {
        source.addDeclarations(kFS, "uniform float u_alpha_scale;\n");
        if (premultiplied) {
            // Scaling all four components keeps the colour premultiplied: (0.25, 0, 0, 0.5) at
            // scale 0.5 becomes (0.125, 0, 0, 0.25).
            source.addBody(kFS, "  cur_color *= u_alpha_scale;\n");
            return;
        }
        source.addBody(kFS, "  cur_color.a *= u_alpha_scale;\n");
    } else if (hasTransform) {
        // For a premultiplied red of 0.25 at alpha 0.5, the division gives 0.5, a red bias of 0.25
        // makes it 0.75, and the premultiply line at the end stores 0.375.
        source.addDeclarations(kFS, "uniform vec4 u_ct_scale;\nuniform vec4 u_ct_bias;\n");
        // A premultiplied colour is divided by its alpha before the transform; alpha 0 stays as it is.
        source.addBody(kFS, premultiplied
                                ? "if ( cur_color.a!=0.0 ) {\n  cur_color.rgb *= 1.0/cur_color.a;\n  cur_color = "
                                  "clamp( ((cur_color * u_ct_scale) + u_ct_bias), 0.0, 1.0 );\n}\n"
                                : "if ( cur_color.a!=0.0 ) cur_color = clamp( ((cur_color * u_ct_scale) + "
                                  "u_ct_bias), 0.0, 1.0 );\n");
    } else if (premultiplied) {
        return;
    }
    source.addBody(kFS, kPremultiplyLine);
}

// Belongs after cur_color has its final premultiplied value and before gl_FragColor is written.
// With shader blending the program computes the mode from the target's colour; otherwise the GL
// blend function does the work, with Invert needing a prepared colour.
void appendBlend(bool shaderBlending, ShaderSource& source, uint32_t blendMode) {
    if (shaderBlending) {
        // Mode 0 has a null entry in the table, which must not reach addBody; cur_color is written
        // as it is.
        if (blendMode == 0) return;
        source.addDeclarations(kFS, kFramebufferFetchLine);
        if (blendMode < kShaderBlendBodies.size()) source.addBody(kFS, kShaderBlendBodies[blendMode]);
        return;
    }
    // Invert: the GL blend function completes dst × (1 − a) + a × (1 − dst) from the alpha written here.
    if (blendMode == static_cast<uint32_t>(BlendMode::Invert)) source.addBody(kFS, "cur_color.rgb = cur_color.aaa;\n");
}

// Refuses keys that cannot form a program and then returns false with s untouched, because clear
// comes after the checks. Otherwise s is rebuilt from empty.
bool assembleFillProgram(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    const uint32_t kind = key.kind();
    if (kind < ProgramKey::kSolidKind || kind > ProgramKey::kGradientKind) return false;
    // A gradient type without a lookup would leave the colour undefined: refused.
    if (kind == ProgramKey::kGradientKind && key.gradientType() > 2) return false;
    const FillVertexShape vertex{(key.flags & ProgramKey::kScale9) != 0,
                                 (key.flags & ProgramKey::kScale9Mapping) != 0,
                                 key.geometryKind(),
                                 (key.flags & ProgramKey::kProjectiveCoords) != 0,
                                 kind != ProgramKey::kSolidKind,
                                 (key.flags & ProgramKey::kUvtAttribute) != 0};
    // Four-component coordinates come from object positions or the vertices' (u, v, t) values, and
    // the join snippets read the model matrix that scale-9 programs do not have: other keys cannot
    // form a program.
    const bool worldSpace = key.geometryKind() >= ProgramKey::kHairline || vertex.scale9;
    // The world-position lookups write a vec2, so a bitmap stroke with kProjectiveCoords is
    // refused. A scale-9 fill that also has kUvtAttribute passes, as its coordinates come from the
    // vertices.
    if (vertex.wantsTexCoords && worldSpace && vertex.vec4Coords && !vertexUvt(vertex)) return false;
    if (key.geometryKind() > ProgramKey::kStroke && vertex.scale9) return false;
    s.clear();
    appendFillVertexStage(s, vertex);
    s.addDeclarations(kFS, "precision mediump float;\n");
    // Declared without a value: the fill's snippet that follows must set all four components
    // before the blend reads them.
    s.addBody(kFS, "vec4 cur_color;\n");
    if (kind == ProgramKey::kSolidKind) {
        // A solid fill's colour transform is applied to its colour on the CPU.
        s.addDeclarations(kFS, "uniform vec4 u_solidColor;\n");
        // No premultiply step follows, so u_solidColor has to arrive premultiplied.
        s.addBody(kFS, "cur_color = u_solidColor;\n");
    } else if (kind == ProgramKey::kBitmapKind) {
        appendBitmapLookup(s, key, options);
    } else {
        // A gradient's colour transform is baked into its colour ramp.
        appendGradientLookup(s, key.gradientType());
    }
    appendBlend(options.shaderBlending, s, key.blend);
    s.addBody(kFS, "gl_FragColor = cur_color;\n");
    return true;
}

// Draws a texture on a quad. The low half of kindWord selects the variant: batched quads change
// the vertex stage and the backdrop blend changes the fragment stage, while other values give the
// plain single quad.
void assembleTextureCopyProgram(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    s.clear();
    if ((key.kindWord & 0xFFFF) == ProgramKey::kBatchedQuadsVariant) {
        // Each vertex carries its quad's offset in xy and its unit-square corner in zw.
        s.addDeclarations(
            kVS,
            "precision mediump float;\nattribute vec4 a_position;\nuniform vec4 u_viewTransform;\nuniform "
            "vec4 u_modelTransform;\nuniform vec4 u_modelOffset;\nuniform mat4 u_textureMatrix;\nvarying "
            "vec2 v_texCoord;\nuniform float u_screenDepth;\n");
        // The quads of a batch share the matrix and differ by the offset in their vertices. With
        // u_modelTransform (10, 0, 0, 20), the vertex (30, 40, 1, 0) scales its corner (1, 0) to
        // (10, 0) and lands on (40, 40).
        s.addBody(kVS,
                  "vec4 object_pos = vec4(vec3(a_position.zw,0.0),1.0);\nv_texCoord = (u_textureMatrix * "
                  "object_pos).xy;\nvec4 world_pos = vec4(vec3(object_pos.xy*u_modelTransform.xw + "
                  "object_pos.yx*u_modelTransform.zy, 0) + vec3(a_position.xy, 0.0),1.0);\ngl_Position = "
                  "vec4(vec3(u_viewTransform.xy*world_pos.xy+u_viewTransform.zw,u_screenDepth),1.0);\n");
    } else {
        s.addDeclarations(
            kVS,
            "precision mediump float;\nattribute vec2 a_position;\nuniform vec4 u_viewTransform;\nuniform "
            "vec4 u_modelTransform;\nuniform vec4 u_modelOffset;\nuniform mat4 u_textureMatrix;\nvarying "
            "vec2 v_texCoord;\nuniform float u_screenDepth;\n");
        // The same vertex serves as the object position and, through u_textureMatrix, as the
        // texture coordinate.
        s.addBody(kVS,
                  "vec4 object_pos = vec4(vec3(a_position,0.0),1.0);\nv_texCoord = (u_textureMatrix * "
                  "object_pos).xy;\nvec4 world_pos = vec4(vec3(object_pos.xy*u_modelTransform.xw + "
                  "object_pos.yx*u_modelTransform.zy, 0)+u_modelOffset.xyz,1.0);\ngl_Position = "
                  "vec4(vec3(u_viewTransform.xy*world_pos.xy+u_viewTransform.zw,u_screenDepth),1.0);\n");
    }
    // One location serves both forms: a_position has four components for batched quads and two
    // otherwise, so the vertex layout must follow the variant.
    s.bindAttribute(ProgramLocations::kPosition, "a_position");
    s.addDeclarations(kFS, "precision mediump float;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n");
    s.addSampler(0, "u_texture", 0);
    s.addBody(kFS, "vec4 cur_color = texture2D(u_texture, v_texCoord );\n");
    appendColorTransform(s, (key.flags & ProgramKey::kColorTransform) != 0,
                         (key.flags & ProgramKey::kAlphaOnlyTransform) != 0, true);
    // This variant reads the destination from a texture, so it needs no framebuffer fetch and does
    // not look at options.shaderBlending.
    if ((key.kindWord & 0xFFFF) == ProgramKey::kBackdropBlendVariant) {
        // Framebuffer pixels reach past what a medium-precision scale holds.
        s.addDeclarations(kFS,
                          "uniform sampler2D u_backdrop;\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nuniform highp vec2 "
                          "u_backdropScale;\n#else\nuniform vec2 u_backdropScale;\n#endif\n");
        s.addSampler(1, "u_backdrop", 0);
        s.addBody(kFS, backdropBlendBody(key.blend).c_str());
    } else {
        appendBlend(options.shaderBlending, s, key.blend);
    }
    s.addBody(kFS, "gl_FragColor = cur_color;\n");
}

// Colour comes from the vertices, and the texture contributes its alpha alone. No colour transform
// snippet is added, so the vertex colours must already include any transform.
void assembleAlphaMaskProgram(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    s.clear();
    s.addDeclarations(kVS,
                      "uniform vec4 u_viewTransform;\nuniform vec4 u_modelTransform;\nuniform vec4 "
                      "u_modelOffset;\nuniform float u_screenDepth;\nuniform mat4 u_textureMatrix;\nattribute vec2 "
                      "a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\nvarying vec2 "
                      "v_texCoord;\nvarying vec4 v_color;\n");
    s.bindAttribute(ProgramLocations::kPosition, "a_position");
    s.bindAttribute(ProgramLocations::kTexCoord, "a_texCoord");
    s.bindAttribute(ProgramLocations::kColor, "a_color");
    // Vertex colours arrive as bytes blue, green, red, alpha, not premultiplied.
    s.addBody(kVS,
              "vec4 world_pos;\nvec4 object_pos;\nobject_pos = vec4(vec3(a_position, 0.0), 1.0);\nworld_pos = "
              "vec4(vec3(object_pos.xy*u_modelTransform.xw + object_pos.yx*u_modelTransform.zy, "
              "0)+u_modelOffset.xyz,1.0);\nv_texCoord = (u_textureMatrix * vec4(vec3(a_texCoord, 0.0), "
              "1.0)).xy;\nv_color = a_color.bgra;\ngl_Position = vec4(vec3(u_viewTransform.xy * world_pos.xy + "
              "u_viewTransform.zw,u_screenDepth),1.0);\n");
    s.addDeclarations(kFS,
                      "precision mediump float;\nuniform sampler2D u_texture;\nvarying vec2 v_texCoord;\nvarying vec4 "
                      "v_color;\n");
    // Alpha takes the mask value before the colour is multiplied by it, so soft edges come out
    // premultiplied: red at alpha 0.5 under a mask of 0.5 is written as (0.25, 0, 0, 0.25).
    s.addBody(kFS,
              "vec4 cur_color;\ncur_color = v_color;\ncur_color.a *= texture2D(u_texture, "
              "v_texCoord).a;\ncur_color.rgb *= cur_color.a;\n");
    s.addSampler(0, "u_texture", 0);
    appendBlend(options.shaderBlending, s, key.blend);
    s.addBody(kFS, "gl_FragColor = cur_color;\n");
}

// Positions and texture coordinates arrive finished, with no model or texture matrix applied, so
// quads of several objects can share a draw if they agree on texture, colour transform and blend.
void assembleTextureBatchProgram(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    s.clear();
    appendBatchVertexStage(s, "attribute vec2 a_texCoord;\nvarying vec2 v_texCoord;\n", ProgramLocations::kTexCoord,
                           "a_texCoord", "v_texCoord = a_texCoord;\n");
    s.addDeclarations(kFS, "precision mediump float;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n");
    s.addSampler(0, "u_texture", 0);
    s.addBody(kFS, "vec4 cur_color = texture2D(u_texture, v_texCoord);\n");
    if ((key.flags & ProgramKey::kSwapRedBlue) != 0) s.addBody(kFS, "cur_color = cur_color.zyxw;\n");
    appendColorTransform(s, (key.flags & ProgramKey::kColorTransform) != 0,
                         (key.flags & ProgramKey::kAlphaOnlyTransform) != 0, true);
    appendBlend(options.shaderBlending, s, key.blend);
    s.addBody(kFS, "gl_FragColor = cur_color;\n");
}

// Colours are premultiplied per vertex, so the interpolated value is already premultiplied. Unlike
// in the alpha mask program, a_color is read in red, green, blue, alpha order. The key's colour
// transform flags have no effect here.
void assembleSolidBatchProgram(ShaderSource& s, const ProgramKey& key, const ProgramOptions& options) {
    s.clear();
    appendBatchVertexStage(s, "attribute vec4 a_color;\nvarying vec4 v_color;\n", ProgramLocations::kColor, "a_color",
                           "v_color = vec4(a_color.rgb * a_color.a, a_color.a);\n");
    s.addDeclarations(kFS, "precision mediump float;\nvarying vec4 v_color;\n");
    s.addBody(kFS, "vec4 cur_color = v_color;\n");
    appendBlend(options.shaderBlending, s, key.blend);
    s.addBody(kFS, "gl_FragColor = cur_color;\n");
}

// The batch, copy and mask kinds return true for any key. Other kinds go to assembleFillProgram,
// which returns false for a kind it does not know or a combination it cannot build. The source
// then still holds its earlier text, so callers must check the result before compiling.
bool assembleProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options) {
    switch (key.kind()) {
        case ProgramKey::kSolidBatchKind: assembleSolidBatchProgram(source, key, options); return true;
        case ProgramKey::kTextureBatchKind: assembleTextureBatchProgram(source, key, options); return true;
        case ProgramKey::kTextureCopyKind: assembleTextureCopyProgram(source, key, options); return true;
        case ProgramKey::kAlphaMaskTextKind: assembleAlphaMaskProgram(source, key, options); return true;
        default: return assembleFillProgram(source, key, options);
    }
}

}  // namespace lumio
