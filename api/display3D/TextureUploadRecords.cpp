/*
 * Builds the telemetry records of texture uploads, with the chained calls setting the order of the
 * fields. Level uploads record what textureUploadRecordSource makes of the source, rectangle
 * uploads the caller's rows directly. Both reach telemetry through the texture's owner, which must
 * still be set.
 */
#include "api/display3D/TextureUploadRecords.h"

#include "render/stage3d/Context3DCore.h"

namespace lumio {

void writeTextureLevelUploadRecord(const TextureResourceBase& texture, Stage3DMetric metric,
                                   const TextureUploadSource& source, uint32_t level, bool withSide, uint32_t side) {
    // The recorded source outlives the fill: a record refers to its bytes until written.
    TextureUploadRecordSource recorded;
    writeStage3DMetric(texture.owner()->telemetry(), metric, [&](MetricRecord& r) {
        recorded = textureUploadRecordSource(source.data, source.rowBytes, source.sourceFormat, source.width,
                                             source.height, texture.width(), texture.height(), level);
        r.id(&texture)
            .bytes(recorded.bytes.data(), static_cast<uint32_t>(recorded.bytes.size()))
            .integer(recorded.bytesPerLine)
            .integer(source.sourceFormat)
            .integer(texture.compressedKind())
            .integer(recorded.width)
            .integer(recorded.height)
            .boolean(source.flipRows)
            .unsignedInteger(level);
        // The side comes last and only for cubes: level 2 of side 3 ends the record with 2, 3, a
        // plain texture's level 2 with just 2.
        if (withSide) r.unsignedInteger(side);
    });
}

void writeRectangleUploadRecord(const RectangleTextureResource& texture, const TextureUploadSource& source) {
    writeStage3DMetric(texture.owner()->telemetry(), Stage3DMetric::RectangleTexture3D_upload, [&](MetricRecord& r) {
        // The byte count includes any row padding: 32 rows of 256 bytes give 8192, whatever the
        // width.
        r.id(&texture)
            .bytes(source.data, source.rowBytes * source.height)
            .integer(source.rowBytes)
            .integer(source.sourceFormat)
            .integer(source.width)
            .integer(source.height)
            .boolean(source.flipRows);
    });
}

}  // namespace lumio
