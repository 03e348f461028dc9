/*
 * Turns the option strings that scripts pass to the 3D context into the integer codes the context
 * works with. Each table is a constant array of name and number rows closed by a row with a null
 * name, so a reader walks it without knowing its length. The create and draw natives look a string
 * up through checkEnumValue or a loop of their own, then cast the number to an enum or hand it to
 * the core as it is. A number changed here therefore has to change wherever the core interprets
 * it, while the order of the rows carries no meaning.
 */
#include "api/display3D/Context3DEnumerations.h"

#include "api_constants.h"

namespace lumio::context3dnames {

// The names are the script classes' constants; the numbers are the context's own encoding.
namespace names = vexcore::api_constants;

// Starts at 1, so neither mode shares the 0 of the closing row.
const native::EnumEntry kFillModes[] = {
    {names::Context3DFillMode::SOLID, 1}, {names::Context3DFillMode::WIREFRAME, 2}, {nullptr, 0}};

// "rgba" is another name of "bytes4".
const native::EnumEntry kVertexStreamFormats[] = {{names::Context3DVertexBufferFormat::FLOAT_1, 16},
                                                  {names::Context3DVertexBufferFormat::FLOAT_2, 32},
                                                  {names::Context3DVertexBufferFormat::FLOAT_3, 48},
                                                  {names::Context3DVertexBufferFormat::FLOAT_4, 64},
                                                  {names::Context3DVertexBufferFormat::BYTES_4, 65},
                                                  {"rgba", 65},
                                                  {nullptr, 0}};

// The number is used directly as the constant bank when program constants are set, so the two must
// stay distinct and in step with the core's banks.
const native::EnumEntry kProgramTypes[] = {
    {names::Context3DProgramType::VERTEX, 0}, {names::Context3DProgramType::FRAGMENT, 1}, {nullptr, 0}};

// The numbers are cast straight to lumio::BufferUsage. STATIC_DRAW has the same 0 as the closing
// row, so a search must stop on the null name and never on the number.
const native::EnumEntry kBufferUsages[] = {
    {names::Context3DBufferUsage::STATIC_DRAW, 0}, {names::Context3DBufferUsage::DYNAMIC_DRAW, 1}, {nullptr, 0}};

// The formats the script class does not name are accepted under their names all the same.
const native::EnumEntry kTextureFormats[] = {
    {names::Context3DTextureFormat::BGRA, 1},
    {names::Context3DTextureFormat::RGBA_HALF_FLOAT, 2},
    {"rgFloat", 3},
    {"rgbaFloat", 4},
    {"rFloat", 5},
    {names::Context3DTextureFormat::COMPRESSED, 6},
    {"rgHalfFloat", 7},
    {names::Context3DTextureFormat::COMPRESSED_ALPHA, 8},
    {names::Context3DTextureFormat::BGR_PACKED, 9},
    {names::Context3DTextureFormat::BGRA_PACKED, 10},
    {"bgraSRGB", 11},
    {"compressedSRGB", 12},
    {"compressedAlphaSRGB", 13},
    {"compressedYCoCgAlpha", 14},
    {"compressedYCoCgAlphaSRGB", 15},
    {nullptr, 0}};

// The numbers combine as bits: FRONT is 1, BACK is 2, and FRONT_AND_BACK is 1 | 2 = 3, with NONE
// as no bit set.
const native::EnumEntry kTriangleFaces[] = {{names::Context3DTriangleFace::NONE, 0},
                                            {names::Context3DTriangleFace::FRONT, 1},
                                            {names::Context3DTriangleFace::BACK, 2},
                                            {names::Context3DTriangleFace::FRONT_AND_BACK, 3},
                                            {nullptr, 0}};

// This order is not that of OpenGL's comparison constants, which run from NEVER to ALWAYS. Adding
// a base to the number would give the wrong test, so a back end has to map each value: ALWAYS is 0
// here but comes last there.
const native::EnumEntry kCompareModes[] = {{names::Context3DCompareMode::ALWAYS, 0},
                                           {names::Context3DCompareMode::NEVER, 1},
                                           {names::Context3DCompareMode::LESS, 2},
                                           {names::Context3DCompareMode::LESS_EQUAL, 3},
                                           {names::Context3DCompareMode::EQUAL, 4},
                                           {names::Context3DCompareMode::GREATER_EQUAL, 5},
                                           {names::Context3DCompareMode::GREATER, 6},
                                           {names::Context3DCompareMode::NOT_EQUAL, 7},
                                           {nullptr, 0}};

// The saturating and wrapping actions differ at the ends of the range. In an 8-bit stencil,
// incrementing 255 stays at 255 when saturating and becomes 0 when wrapping; decrementing 0 stays
// at 0 or becomes 255.
const native::EnumEntry kStencilActions[] = {{names::Context3DStencilAction::KEEP, 0},
                                             {names::Context3DStencilAction::ZERO, 1},
                                             {names::Context3DStencilAction::INCREMENT_SATURATE, 2},
                                             {names::Context3DStencilAction::DECREMENT_SATURATE, 3},
                                             {names::Context3DStencilAction::INVERT, 4},
                                             {names::Context3DStencilAction::INCREMENT_WRAP, 5},
                                             {names::Context3DStencilAction::DECREMENT_WRAP, 6},
                                             {names::Context3DStencilAction::SET, 7},
                                             {nullptr, 0}};

// One number covers both axes, so a mixed mode has to be split by whoever applies it: 2 clamps U
// and repeats V, and 3 does the reverse.
const native::EnumEntry kWrapModes[] = {{names::Context3DWrapMode::CLAMP, 0},
                                        {names::Context3DWrapMode::REPEAT, 1},
                                        {names::Context3DWrapMode::CLAMP_U_REPEAT_V, 2},
                                        {names::Context3DWrapMode::REPEAT_U_CLAMP_V, 3},
                                        {nullptr, 0}};

// The anisotropic numbers are not the ratios themselves. For codes 2 to 5 the ratio is 1 << (code
// - 1): code 2 gives 2, code 4 gives 8 and code 5 gives 16. Anisotropy shares this table with the
// plain filters, so choosing it replaces NEAREST or LINEAR.
const native::EnumEntry kTextureFilters[] = {{names::Context3DTextureFilter::NEAREST, 0},
                                             {names::Context3DTextureFilter::LINEAR, 1},
                                             {names::Context3DTextureFilter::ANISOTROPIC2X, 2},
                                             {names::Context3DTextureFilter::ANISOTROPIC4X, 3},
                                             {names::Context3DTextureFilter::ANISOTROPIC8X, 4},
                                             {names::Context3DTextureFilter::ANISOTROPIC16X, 5},
                                             {nullptr, 0}};

// Kept apart from the texture filters, so filtering within a level and between levels are looked
// up separately. MIPNONE is 0, the same number as the closing row, so here too the null name marks
// the end.
const native::EnumEntry kMipFilters[] = {{names::Context3DMipFilter::MIPNONE, 0},
                                         {names::Context3DMipFilter::MIPNEAREST, 1},
                                         {names::Context3DMipFilter::MIPLINEAR, 2},
                                         {nullptr, 0}};

// Within each group of four the inverse factors run alpha first, while the plain ones run color
// first, so no fixed step leads from a factor to its inverse: SOURCE_COLOR 2 pairs with 5, but
// SOURCE_ALPHA 3 pairs with 4. The destination group does the same, with 6 and 9, then 7 and 8.
// Sorting the rows into a more regular order is harmless as long as each name keeps its number.
const native::EnumEntry kBlendFactors[] = {{names::Context3DBlendFactor::ZERO, 0},
                                           {names::Context3DBlendFactor::ONE, 1},
                                           {names::Context3DBlendFactor::SOURCE_COLOR, 2},
                                           {names::Context3DBlendFactor::SOURCE_ALPHA, 3},
                                           {names::Context3DBlendFactor::ONE_MINUS_SOURCE_ALPHA, 4},
                                           {names::Context3DBlendFactor::ONE_MINUS_SOURCE_COLOR, 5},
                                           {names::Context3DBlendFactor::DESTINATION_COLOR, 6},
                                           {names::Context3DBlendFactor::DESTINATION_ALPHA, 7},
                                           {names::Context3DBlendFactor::ONE_MINUS_DESTINATION_ALPHA, 8},
                                           {names::Context3DBlendFactor::ONE_MINUS_DESTINATION_COLOR, 9},
                                           {nullptr, 0}};

}  // namespace lumio::context3dnames
