// The last map picture as a moved, turned or scaled view sees it, fetched
// with nearest pixels into an image of the canvas's size, which the frame
// then paints: cairo fetches a turned picture through its general
// transformed path, with a check of the picture's bounds at every pixel;
// this fetch and cairo's plain paint of what it fetched (four pixels blended
// at a time) cost about a third less.
#pragma once

#include <cairo.h>

// Fills the ARGB32 image `into`, pixel by pixel, with the pixel of the
// ARGB32 `picture` that `toPicture` maps its centre into (canvas
// coordinates to the picture's pixels), as cairo's nearest filter takes
// it; transparent where that lies outside the picture. False, with `into`
// untouched, for images of another format or a mapping without inverse.
bool fetchMovedPicture(cairo_surface_t* picture, const cairo_matrix_t& toPicture, cairo_surface_t* into);
