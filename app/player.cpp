#include "app/player.h"

#include <cerrno>

stSWFPlayer g_player;

stSWFPlayer::stSWFPlayer() { root.Reset(); }

stSWFPlayer::~stSWFPlayer() { Clear(); }

bool stSWFPlayer::Load(IDirect3DDevice8* device, const char* path) {
  (void)device;  // used by the texture table step
  Clear();

  movie = new stSWFHeader();
  lastReport = stLoadReport{};
  errno = 0;
  lastReadResult = path != nullptr ? ReadSWFFile(path, *movie, &lastReport) : 2;
  lastReadErrno = lastReadResult == 2 ? (path != nullptr ? errno : ENOENT) : 0;

  // The texture table step, BuildTextureTable(device), belongs here: after
  // the file is read, before the root starts to play.

  characters.Build(movie->Tags);
  g_pCharacterIndex = &characters;
  g_pCurrentMovie = movie;

  root.Init(0, movie->Tags, stMatrix44::Identity(), -1, stCXForm{});
  return true;
}

bool stSWFPlayer::Clear() {
  root.Release();

  // Nothing may keep pointing into the movie once it is freed.
  if (g_pCharacterIndex == &characters) g_pCharacterIndex = nullptr;
  characters.Clear();
  if (movie != nullptr) {
    if (g_pCurrentMovie == movie) g_pCurrentMovie = nullptr;
    movie->FreeTags();
    delete movie;
    movie = nullptr;
  }

  // Emptying the texture table belongs here, with the texture table.
  return true;
}
