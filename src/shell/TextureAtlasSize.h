#pragma once

// Qt Quick packs small pictures (icons, list thumbnails) into one shared texture of 2048x1024
// unless told otherwise: 8 MiB allocated and uploaded before the first frame, which costs a
// software renderer some 20 ms. A 512 square holds the icons and a screenful of list thumbnails
// at normal scale; pictures that do not fit get textures of their own. Call before the
// application object is created; a size set in the environment is kept.
namespace TextureAtlasSize {

void applyDefault();

} // namespace TextureAtlasSize
