#include "app/player.h"

#include <cerrno>

#include "app/shell.h"
#include "platform/services.h"
#include "platform/window.h"
#include "player/render.h"
#include "player/texture_table.h"

stSWFPlayer g_player;

stSWFPlayer::stSWFPlayer() { root.Reset(); }

stSWFPlayer::~stSWFPlayer() { Clear(); }

bool stSWFPlayer::Load(IDirect3DDevice8* device, const char* path) {
  Clear();

  movie = new stSWFHeader();
  lastReport = stLoadReport{};
  errno = 0;
  lastReadResult = path != nullptr ? ReadSWFFile(path, *movie, &lastReport) : 2;
  lastReadErrno = lastReadResult == 2 ? (path != nullptr ? errno : ENOENT) : 0;

  BuildTextureTable(device);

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

  ClearTextureTable();
  return true;
}

bool stSWFPlayer::BuildTextureTable(IDirect3DDevice8* device) {
  return ::BuildTextureTable(device, movie != nullptr ? movie->Tags : nullptr);
}

void stSWFPlayer::Render(IDirect3DDevice8* device) {
  if (movie == nullptr) return;
  RECT client{};
  GetClientRect(g_hWnd, &client);
  RenderMovie(device, movie, root, client, GetTickCount(), stepTimer);
}

void stSWFPlayer::ResetStepTimer() { stepTimer = stStepTimer{}; }
