/* Prints what giflib's DGifSlurp reads from a GIF file: one header line (screen size, background,
 * colour count, transparent index, first image's place and size), then 256 colour entries of 3 bytes
 * (zero past the count) and the first image's index plane. Used only to make test fixtures. */
#include <gif_lib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) return 3;
    SavedImage* image = &gif->SavedImages[0];
    ColorMapObject* map = image->ImageDesc.ColorMap ? image->ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb;
    int transparent = -1;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    printf("%d %d %d %d %d %d %d %d %d\n", gif->SWidth, gif->SHeight, gif->SBackGroundColor,
           map ? map->ColorCount : 0, transparent, image->ImageDesc.Left, image->ImageDesc.Top,
           image->ImageDesc.Width, image->ImageDesc.Height);
    unsigned char colors[768];
    memset(colors, 0, sizeof colors);
    for (int i = 0; map && i < map->ColorCount; ++i) {
        colors[3 * i] = map->Colors[i].Red;
        colors[3 * i + 1] = map->Colors[i].Green;
        colors[3 * i + 2] = map->Colors[i].Blue;
    }
    fwrite(colors, 1, sizeof colors, stdout);
    fwrite(image->RasterBits, 1, (size_t)image->ImageDesc.Width * image->ImageDesc.Height, stdout);
    return 0;
}
