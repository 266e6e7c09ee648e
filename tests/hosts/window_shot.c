/* What an X window shows, for the host tests: "WIDTH HEIGHT COLOURS", the number of distinct
 * colours telling a painted editor from an empty or one-colour window; OUT.ppm keeps the picture.
 *   window_shot WINDOW-ID [OUT.ppm] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int cmp(const void *a, const void *b) { unsigned x = *(const unsigned *)a, y = *(const unsigned *)b; return x < y ? -1 : x > y; }
int main(int argc, char **argv) {
    Display *d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 2;
    Window w = strtoul(argv[1], NULL, 0);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 3;
    XImage *im = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!im) return 4;
    unsigned n = a.width * a.height, *px = malloc(n * sizeof *px);
    FILE *f = argc > 2 ? fopen(argv[2], "wb") : NULL;
    if (f) fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            unsigned long p = XGetPixel(im, x, y) & 0xffffff;
            px[y * a.width + x] = p;
            if (f) { fputc(p >> 16, f); fputc((p >> 8) & 255, f); fputc(p & 255, f); }
        }
    if (f) fclose(f);
    qsort(px, n, sizeof *px, cmp);
    unsigned colours = n ? 1 : 0;
    for (unsigned i = 1; i < n; i++) colours += px[i] != px[i - 1];
    printf("%d %d %u\n", a.width, a.height, colours);
    return 0;
}
