// Resource numbers shared by the resource script and the code. Plain
// numbers only: the resource compiler and portable code both read this.
#pragma once

#define IDI_VISTREL 1

// The nine background textures, JPEG, as raw data.
#define IDR_TEXTURE_FIRST 101  // texture n is IDR_TEXTURE_FIRST + n - 1

// Window artwork, PNG, as raw data.
#define IDR_ART_BACKGROUND 201    // 610 x 400 window background
#define IDR_ART_MARKER_BAR 202    // 161 x 39 marker bar
#define IDR_ART_BULLET 203        // 8 x 8 entry bullet
#define IDR_ART_BULLET_LARGE 204  // 12 x 12 bar bullet
#define IDR_ART_MONITOR 205       // 181 x 162 monitor
#define IDR_ART_SAMPLE 206        // 66 x 82 plain sample
#define IDR_ART_SAMPLE_SHADOW 207 // 66 x 82 shadowed sample
#define IDR_ART_SAMPLE_TILED 208  // 155 x 114 tiled sample

// The same artwork at twice the size, PNG: the masters for screens above 96 DPI.
#define IDR_ART2X_FIRST 211  // IDR_ART2X_FIRST + (IDR_ART_... - IDR_ART_BACKGROUND)
