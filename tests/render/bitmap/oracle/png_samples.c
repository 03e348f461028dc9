/* Prints what libpng reads from a PNG file, without colour conversions: one header line, then the
 * palette (3 bytes per entry), the tRNS alpha bytes and the de-interlaced rows with 1, 2 and 4-bit
 * samples unpacked to one byte each. Used only to make test fixtures. */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 2;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) return 3;
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w, h;
    int depth, type, interlace;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, NULL, NULL);
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    png_bytep data = malloc(rowBytes * h);
    png_bytepp rows = malloc(sizeof(png_bytep) * h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = data + y * rowBytes;
    png_read_image(png, rows);
    png_colorp palette = NULL;
    int paletteCount = 0;
    png_get_PLTE(png, info, &palette, &paletteCount);
    png_bytep transAlpha = NULL;
    int transCount = 0;
    png_color_16p transColor = NULL;
    int hasTrans = png_get_tRNS(png, info, &transAlpha, &transCount, &transColor) != 0;
    png_fixed_point gamma = -1;
    if (!png_get_gAMA_fixed(png, info, &gamma)) gamma = -1;
    if (type == 3) transColor = NULL;
    if (type != 3) transAlpha = NULL, transCount = 0;
    printf("%u %u %d %d %zu %d %d %d %d %d %d %d %ld\n", w, h, type, depth, rowBytes, paletteCount, transCount,
           hasTrans && transColor ? 1 : 0, transColor ? transColor->red : 0, transColor ? transColor->green : 0,
           transColor ? transColor->blue : 0, transColor ? transColor->gray : 0, (long)gamma);
    for (int i = 0; i < paletteCount; ++i) fwrite(&palette[i], 1, 3, stdout);
    if (transCount) fwrite(transAlpha, 1, transCount, stdout);
    fwrite(data, 1, rowBytes * h, stdout);
    return 0;
}
