/* Prints a JPEG's decoded components as libjpeg gives them before any colour conversion (grey,
 * YCbCr at full resolution, or CMYK), for the numpy transcription of the deblocking filter and the
 * CMYK conversion: "W H COMPONENTS QUANT0SUM QUANT1SUM\n" (-1 for a missing table), then the
 * interleaved samples row by row. */
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>

static long quant_sum(const JQUANT_TBL *table) {
    long sum = 0;
    if (table == NULL) return -1;
    for (int i = 0; i < DCTSIZE2; ++i) sum += table->quantval[i];
    return sum;
}

int main(int argc, char **argv) {
    struct jpeg_decompress_struct cinfo;
    struct jpeg_error_mgr jerr;
    FILE *in = argc > 1 ? fopen(argv[1], "rb") : NULL;
    if (in == NULL) return 1;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_YCCK ? JCS_CMYK : cinfo.jpeg_color_space;
    jpeg_start_decompress(&cinfo);
    const int width = (int)cinfo.output_width, components = cinfo.output_components;
    printf("%d %d %d %ld %ld\n", width, (int)cinfo.output_height, components, quant_sum(cinfo.quant_tbl_ptrs[0]),
           quant_sum(cinfo.quant_tbl_ptrs[1]));
    JSAMPROW row = malloc((size_t)width * components);
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, &row, 1);
        fwrite(row, 1, (size_t)width * components, stdout);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(row);
    fclose(in);
    return 0;
}
