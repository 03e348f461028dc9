/* The debug drawing benchmark's cairo twin: the figures one walk of the pyramid draws (read from the
 * file the movie printed in its "figures" mode: "line X0 Y0 X1 Y1 AARRGGBB", "circle X Y R AARRGGBB",
 * in whole pixels), drawn FRAMES times into a 1024x768 image without anti-aliasing, each frame painted
 * with the background first: one-pixel lines through the pixels' centres, runs of lines of one colour
 * stroked as one path, circles of radius 1 and more stroked as circles, radius 0 as the pixel.
 * Prints "cairo MS_PER_FRAME CHECKSUM".
 * Usage: physics_debugdraw_cairo FIGURES FRAMES */
#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
  int circle;
  double v[4];
  unsigned colour;
} Figure;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

static void source(cairo_t *cr, unsigned c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: physics_debugdraw_cairo FIGURES FRAMES\n");
    return 2;
  }
  FILE *in = fopen(argv[1], "r");
  if (!in) {
    perror(argv[1]);
    return 2;
  }
  int frames = atoi(argv[2]), count = 0, capacity = 1024;
  Figure *figures = malloc(sizeof(Figure) * capacity);
  char line[256];
  while (fgets(line, sizeof line, in)) {
    Figure f = {0, {0, 0, 0, 0}, 0};
    if (sscanf(line, "line %lf %lf %lf %lf %x", &f.v[0], &f.v[1], &f.v[2], &f.v[3], &f.colour) == 5) {
      f.circle = 0;
    } else if (sscanf(line, "circle %lf %lf %lf %x", &f.v[0], &f.v[1], &f.v[2], &f.colour) == 4) {
      f.circle = 1;
    } else {
      continue;
    }
    if (count == capacity) figures = realloc(figures, sizeof(Figure) * (capacity *= 2));
    figures[count++] = f;
  }
  fclose(in);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
  cairo_t *cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  double start = now();
  for (int frame = 0; frame < frames; frame++) {
    source(cr, 0x333333);
    cairo_paint(cr);
    for (int i = 0; i < count;) {
      Figure *f = &figures[i];
      source(cr, f->colour);
      if (f->circle) {
        if (f->v[2] == 0) {
          cairo_rectangle(cr, f->v[0], f->v[1], 1, 1);
          cairo_fill(cr);
        } else {
          cairo_new_sub_path(cr);
          cairo_arc(cr, f->v[0] + 0.5, f->v[1] + 0.5, f->v[2], 0, 2 * M_PI);
          cairo_stroke(cr);
        }
        i++;
        continue;
      }
      for (; i < count && !figures[i].circle && figures[i].colour == f->colour; i++) {
        cairo_move_to(cr, figures[i].v[0] + 0.5, figures[i].v[1] + 0.5);
        cairo_line_to(cr, figures[i].v[2] + 0.5, figures[i].v[3] + 0.5);
      }
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  double elapsed = now() - start;
  const unsigned char *data = cairo_image_surface_get_data(surface);
  unsigned sum = 0;
  for (int k = 0; k < 1024 * 768 * 4; k += 97) sum = sum * 31 + data[k];
  printf("cairo %.3f %u\n", elapsed * 1000 / frames, sum);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  free(figures);
  return 0;
}
