/* The bitmap drawer tests' oracle. It reads what a test movie printed on standard input: scenes of
 * primitives in canvas pixels, each followed by the drawer's canvas as read back from its BitmapData,
 * and judges every scene in one of two ways:
 *   cairo LABEL  cairo, without anti-aliasing, draws the same outlines and fills; at least 98 % of the
 *                pixels drawn by either must be equal, and every pixel drawn in one picture must have a
 *                drawn pixel within one pixel in the other (where shapes overlap, which one shows at a
 *                pixel is left to the equal count).
 *   exact LABEL  the rasterisers' walks, step by step in 64-bit integers (a line's Bresenham walk, a
 *                circle's midpoint walk, a triangle's rows and a polygon's even-odd rows), must give
 *                the canvas's colours exactly (an opaque canvas reads back with every alpha 0xFF).
 * A verdict line "LABEL: ..." replaces each judgement (a scene may be judged both ways); every line
 * that is no part of a scene is printed as it came. Scene lines (colours as hexadecimal words 0xAARRGGBB):
 *   canvas W H BG          starts a scene on a W x H canvas of background BG
 *   line X0 Y0 X1 Y1 C     the line between two pixels, both included
 *   circle X Y R C         a circle outline; fcircle X Y R C a filled circle
 *   tri X0 Y0 X1 Y1 X2 Y2 C  a filled triangle between three pixels
 *   poly C N X Y ...       an even-odd filled polygon of N vertices in canvas coordinates
 *   pixels N*W ...         the canvas, row after row, as runs of N words W
 * In cairo's pictures pixel (x, y) covers [x, x + 1] x [y, y + 1], so a pixel's centre is (x + 0.5,
 * y + 0.5). A one-pixel line covers the pixels whose centres lie within half a pixel of it along its
 * minor axis, from half a pixel before its first end to half a pixel past its last; a circle outline
 * is such lines along the circle, a piece of about a pixel each; a filled circle the pixels within its
 * radius and a half. The rasteriser's fills take every span's end pixels: a filled triangle or polygon
 * is its region widened by half a pixel to the left and to the right (the region moved half a pixel
 * either way and each edge swept between the two), a triangle with its corners' pixels. */
#include <cairo.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { LINE, CIRCLE, FCIRCLE, TRI, POLY };

typedef struct {
  int kind;
  uint32_t colour;
  int count;       /* numbers in `v` */
  double *v;
} Shape;

static int width, height;
static uint32_t background;
static Shape *shapes;
static int shape_count, shape_capacity;
static uint32_t *canvas_words, *oracle_words;
static int has_pixels;

static void add_shape(int kind, uint32_t colour, const double *v, int count) {
  if (shape_count == shape_capacity) {
    shape_capacity = shape_capacity ? 2 * shape_capacity : 64;
    shapes = realloc(shapes, sizeof(Shape) * shape_capacity);
  }
  Shape *s = &shapes[shape_count++];
  s->kind = kind;
  s->colour = colour;
  s->count = count;
  s->v = malloc(sizeof(double) * (count ? count : 1));
  memcpy(s->v, v, sizeof(double) * count);
}

static void reset(void) {
  for (int i = 0; i < shape_count; i++) free(shapes[i].v);
  shape_count = 0;
  has_pixels = 0;
}

/* The rasterisers' walks into oracle_words. */
static void plot(int64_t x, int64_t y, uint32_t c) {
  if (x >= 0 && x < width && y >= 0 && y < height) oracle_words[y * width + x] = c;
}

static void span(int64_t y, int64_t xa, int64_t xb, uint32_t c) {
  if (y < 0 || y >= height) return;
  for (int64_t x = xa > 0 ? xa : 0; x <= xb && x < width; x++) plot(x, y, c);
}

static void walk_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t c) {
  int64_t dx = llabs(x1 - x0), dy = llabs(y1 - y0);
  int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx - dy;
  for (;;) {
    plot(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    int64_t e2 = 2 * err;
    if (e2 > -dy) { err -= dy; x0 += sx; }
    if (e2 < dx) { err += dx; y0 += sy; }
  }
}

static void walk_circle(int64_t x0, int64_t y0, int64_t r, uint32_t c, int fill) {
  if (r < 0) return;
  if (r <= 1) {
    for (int64_t j = -r; j <= r; j++)
      for (int64_t i = -r; i <= r; i++)
        if (fill || r == 0 || i || j) plot(x0 + i, y0 + j, c);
    return;
  }
  int64_t x = 0, y = r, d = 3 - 2 * r;
  while (x <= y) {
    if (fill) {
      span(y0 - y, x0 - x, x0 + x, c);
      span(y0 + y, x0 - x, x0 + x, c);
      span(y0 + x, x0 - y, x0 + y, c);
      span(y0 - x, x0 - y, x0 + y, c);
    } else {
      plot(x0 + x, y0 + y, c); plot(x0 - x, y0 + y, c); plot(x0 + x, y0 - y, c); plot(x0 - x, y0 - y, c);
      plot(x0 + y, y0 + x, c); plot(x0 - y, y0 + x, c); plot(x0 + y, y0 - x, c); plot(x0 - y, y0 - x, c);
    }
    if (d < 0) d += 4 * x + 6;
    else { d += 4 * (x - y) + 10; y--; }
    x++;
  }
}

static int64_t r_of(double v) { return (int64_t)trunc(v + 0.5); }

static void walk_triangle(const double *v, uint32_t c) {
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; i++) { X[i] = r_of(v[2 * i]); Y[i] = r_of(v[2 * i + 1]); }
  int up = Y[1] < Y[0] ? 1 : 0, low = 1 - up, a, b, cc;
  if (Y[2] < Y[up]) { a = 2; b = up; cc = low; }
  else if (Y[2] < Y[low]) { a = up; b = 2; cc = low; }
  else { a = up; b = low; cc = 2; }
  int64_t xA = X[a], yA = Y[a], xB = X[b], yB = Y[b], xC = X[cc], yC = Y[cc];
  if (yA == yC || (xA == xB && xB == xC)) return;
  double kAC = (double)(xC - xA) / (double)(yC - yA);
  int longLeft = (yB - yC) * (xA - xC) - (yA - yC) * (xB - xC) >= 0;
  if (yA != yB) {
    double k = (double)(xB - xA) / (double)(yB - yA);
    for (int64_t j = yA > 0 ? yA : 0; j < (yB < height ? yB : height); j++) {
      int64_t s = r_of(xA + k * (j - yA)), l = r_of(xA + kAC * (j - yA));
      int64_t left = longLeft ? l : s, right = longLeft ? s : l;
      span(j, left > 0 ? left : 0, right < width - 1 ? right : width - 1, c);
    }
  }
  if (yB != yC) {
    double k = (double)(xC - xB) / (double)(yC - yB);
    for (int64_t j = yB > 0 ? yB : 0; j <= (yC < height - 1 ? yC : height - 1); j++) {
      int64_t s = r_of(xB + k * (j - yB)), l = r_of(xA + kAC * (j - yA));
      int64_t left = longLeft ? l : s, right = longLeft ? s : l;
      span(j, left > 0 ? left : 0, right < width - 1 ? right : width - 1, c);
    }
  }
}

static int compare_int64(const void *a, const void *b) {
  int64_t x = *(const int64_t *)a, y = *(const int64_t *)b;
  return x < y ? -1 : x > y;
}

static void walk_polygon(const double *v, int n, uint32_t c) {
  double minY = INFINITY, maxY = -INFINITY;
  for (int i = 0; i < n; i++) {
    if (v[2 * i + 1] < minY) minY = v[2 * i + 1];
    if (v[2 * i + 1] > maxY) maxY = v[2 * i + 1];
  }
  if (!(minY <= maxY)) return;
  int64_t y0 = r_of(minY), y1 = r_of(maxY);
  int64_t *xs = malloc(sizeof(int64_t) * (n + 1));
  for (int64_t y = y0 > 0 ? y0 : 0; y <= (y1 < height - 1 ? y1 : height - 1); y++) {
    int count = 0;
    for (int i = 0; i < n; i++) {
      const double *p = &v[2 * i], *q = &v[2 * ((i + 1) % n)];
      if ((q[1] < y && p[1] >= y) || (p[1] < y && q[1] >= y))
        xs[count++] = r_of(q[0] + ((y - q[1]) / (p[1] - q[1])) * (p[0] - q[0]));
    }
    qsort(xs, count, sizeof(int64_t), compare_int64);
    for (int k = 0; k + 1 < count; k += 2) {
      if (xs[k + 1] < 0) continue;
      if (xs[k] >= width) break;
      span(y, xs[k] > 0 ? xs[k] : 0, xs[k + 1] < width - 1 ? xs[k + 1] : width - 1, c);
    }
  }
  free(xs);
}

static void walk_scene(void) {
  for (int i = 0; i < width * height; i++) oracle_words[i] = background;
  for (int i = 0; i < shape_count; i++) {
    Shape *s = &shapes[i];
    double *v = s->v;
    switch (s->kind) {
      case LINE: walk_line((int64_t)v[0], (int64_t)v[1], (int64_t)v[2], (int64_t)v[3], s->colour); break;
      case CIRCLE: walk_circle((int64_t)v[0], (int64_t)v[1], (int64_t)v[2], s->colour, 0); break;
      case FCIRCLE: walk_circle((int64_t)v[0], (int64_t)v[1], (int64_t)v[2], s->colour, 1); break;
      case TRI: walk_triangle(v, s->colour); break;
      case POLY: walk_polygon(v, s->count / 2, s->colour); break;
    }
  }
}

/* cairo's drawing of the scene into oracle_words. */
static void source(cairo_t *cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

static void one_pixel_line(cairo_t *cr, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0, length = hypot(dx, dy);
  if (length == 0) {
    cairo_rectangle(cr, x0, y0, 1, 1);
    cairo_fill(cr);
    return;
  }
  double major = fabs(dx) > fabs(dy) ? fabs(dx) : fabs(dy);
  double reach = 0.5 * length / major;
  double ux = dx / length, uy = dy / length;
  cairo_move_to(cr, x0 + 0.5 - ux * reach, y0 + 0.5 - uy * reach);
  cairo_line_to(cr, x1 + 0.5 + ux * reach, y1 + 0.5 + uy * reach);
  cairo_set_line_width(cr, major / length);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
}

/* A region given by its vertices (already in cairo's coordinates), widened by half a pixel sideways. */
static void widened_region(cairo_t *cr, const double *v, int n) {
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < n; i++) cairo_line_to(cr, v[2 * i] + 0.5 * side, v[2 * i + 1]);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  for (int i = 0; i < n; i++) {
    const double *p = &v[2 * i], *q = &v[2 * ((i + 1) % n)];
    cairo_move_to(cr, p[0] - 0.5, p[1]);
    cairo_line_to(cr, q[0] - 0.5, q[1]);
    cairo_line_to(cr, q[0] + 0.5, q[1]);
    cairo_line_to(cr, p[0] + 0.5, p[1]);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
}

static void cairo_scene(void) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t *cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  source(cr, background);
  cairo_paint(cr);
  for (int i = 0; i < shape_count; i++) {
    Shape *s = &shapes[i];
    double *v = s->v;
    source(cr, s->colour);
    switch (s->kind) {
      case LINE: one_pixel_line(cr, v[0], v[1], v[2], v[3]); break;
      case CIRCLE:
      case FCIRCLE:
        if (v[2] < 0) break;
        cairo_new_path(cr);
        if (s->kind == FCIRCLE || v[2] == 0) {
          cairo_arc(cr, v[0] + 0.5, v[1] + 0.5, v[2] + 0.5, 0, 2 * M_PI);
          cairo_fill(cr);
        } else {
          int pieces = (int)ceil(2 * M_PI * v[2]) + 32;
          for (int k = 0; k < pieces; k++) {
            double a = 2 * M_PI * k / pieces, b = 2 * M_PI * (k + 1) / pieces;
            one_pixel_line(cr, v[0] + v[2] * cos(a), v[1] + v[2] * sin(a), v[0] + v[2] * cos(b), v[1] + v[2] * sin(b));
          }
        }
        break;
      case TRI: {
        double t[6];
        for (int k = 0; k < 6; k++) t[k] = (double)r_of(v[k]) + 0.5;
        cairo_new_path(cr);
        widened_region(cr, t, 3);
        for (int k = 0; k < 3; k++) cairo_rectangle(cr, t[2 * k] - 0.5, t[2 * k + 1] - 0.5, 1, 1);
        cairo_fill(cr);
        break;
      }
      case POLY: {
        int n = s->count / 2;
        double *t = malloc(sizeof(double) * 2 * (n ? n : 1));
        for (int k = 0; k < 2 * n; k++) t[k] = v[k] + 0.5;
        cairo_new_path(cr);
        if (n > 0) widened_region(cr, t, n);
        free(t);
        break;
      }
    }
  }
  cairo_surface_flush(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) oracle_words[y * width + x] = ((const uint32_t *)(data + y * stride))[x] & 0xFFFFFF;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

/* Whether picture `in` has a drawn pixel (not the background) within one pixel of (x, y). */
static int near(const uint32_t *in, int x, int y) {
  for (int j = y - 1; j <= y + 1; j++)
    for (int i = x - 1; i <= x + 1; i++)
      if (i >= 0 && i < width && j >= 0 && j < height && (in[j * width + i] & 0xFFFFFF) != (background & 0xFFFFFF))
        return 1;
  return 0;
}

static void judge_cairo(const char *label) {
  cairo_scene();
  uint32_t bg = background & 0xFFFFFF;
  long drawn = 0, equal = 0, far = 0;
  int fx = 0, fy = 0;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint32_t ours = canvas_words[y * width + x] & 0xFFFFFF, theirs = oracle_words[y * width + x];
      if (ours == bg && theirs == bg) continue;
      drawn++;
      if (ours == theirs) { equal++; continue; }
      if ((ours != bg && !near(oracle_words, x, y)) || (theirs != bg && !near(canvas_words, x, y))) {
        if (!far++) { fx = x; fy = y; }
      }
    }
  if (drawn > 0 && equal * 100 >= drawn * 98 && far == 0) {
    printf("%s: at least 98 %% of the drawn pixels equal to cairo's, none farther than one pixel\n", label);
  } else {
    printf("%s: %ld drawn, %ld equal (%.2f %%), %ld farther than one pixel (first at %d, %d)\n", label, drawn, equal,
           drawn ? 100.0 * equal / drawn : 0.0, far, fx, fy);
  }
}

static void judge_exact(const char *label) {
  walk_scene();
  long differ = 0;
  int fx = 0, fy = 0;
  for (int i = 0; i < width * height; i++)
    if (((canvas_words[i] ^ oracle_words[i]) & 0xFFFFFF) && !differ++) { fx = i % width; fy = i / width; }
  if (differ == 0) printf("%s: every pixel as the walks give it\n", label);
  else printf("%s: %ld pixels differ from the walks (first at %d, %d: 0x%08X, not 0x%08X)\n", label, differ, fx, fy,
              canvas_words[fy * width + fx], oracle_words[fy * width + fx]);
}

static void read_pixels(char *text) {
  int at = 0;
  for (char *word = strtok(text, " \n"); word; word = strtok(NULL, " \n")) {
    char *cross = strchr(word, '*');
    long count = cross ? strtol(word, NULL, 10) : 1;
    uint32_t w = (uint32_t)strtoul(cross ? cross + 1 : word, NULL, 16);
    for (long k = 0; k < count && at < width * height; k++) canvas_words[at++] = w;
  }
  has_pixels = at == width * height;
}

int main(void) {
  size_t capacity = 0;
  char *line = NULL;
  while (getline(&line, &capacity, stdin) > 0) {
    char *rest;
    double v[4096];
    if (sscanf(line, "canvas %d %d %x", &width, &height, &background) == 3) {
      reset();
      canvas_words = realloc(canvas_words, sizeof(uint32_t) * width * height);
      oracle_words = realloc(oracle_words, sizeof(uint32_t) * width * height);
      continue;
    }
    char kind[16];
    if (sscanf(line, "%15s", kind) != 1) { fputs(line, stdout); continue; }
    rest = line + strlen(kind);
    if (!strcmp(kind, "pixels")) { read_pixels(rest); continue; }
    if (!strcmp(kind, "cairo") || !strcmp(kind, "exact")) {
      char *label = rest + strspn(rest, " ");
      label[strcspn(label, "\n")] = 0;
      if (!has_pixels) printf("%s: no canvas read back\n", label);
      else if (kind[0] == 'c') judge_cairo(label);
      else judge_exact(label);
      continue;
    }
    static const char *kinds[] = {"line", "circle", "fcircle", "tri", "poly"};
    int found = -1;
    for (int k = 0; k < 5; k++) if (!strcmp(kind, kinds[k])) found = k;
    if (found < 0) { fputs(line, stdout); continue; }
    /* A line that starts with a shape's word but does not parse as one is printed as it came. */
    uint32_t colour = 0;
    int count = 0, parsed = 1;
    char *end = rest, *at;
    if (found == POLY) {
      colour = (uint32_t)strtoul(at = end, &end, 16);
      parsed = end != at;
      int n = (int)strtol(at = end, &end, 10);
      parsed = parsed && end != at;
      for (count = 0; parsed && count < 2 * n && count < 4096; count++) {
        v[count] = strtod(at = end, &end);
        parsed = end != at;
      }
    } else {
      int numbers = found == LINE ? 4 : found == TRI ? 6 : 3;
      for (count = 0; parsed && count < numbers; count++) {
        v[count] = strtod(at = end, &end);
        parsed = end != at;
      }
      colour = (uint32_t)strtoul(at = end, &end, 16);
      parsed = parsed && end != at;
    }
    if (parsed && end[strspn(end, " \n")] == 0) add_shape(found, colour, v, count);
    else fputs(line, stdout);
  }
  free(line);
  return 0;
}
