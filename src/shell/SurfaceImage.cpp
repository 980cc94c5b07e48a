/*
 * Defines the two shared picture holders and a reference to one's flag.
 */
#include "shell/SurfaceImage.h"

constinit SurfaceImage g_backgroundImage;
constinit SurfaceImage g_panelImage;
constinit u8& g_backgroundLoaded = g_backgroundImage.loaded;
