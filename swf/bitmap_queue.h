#pragma once
// Decodes a movie's bitmaps on worker threads while the movie is still
// being read: the reader hands each bitmap over as soon as its tag is read
// and goes on reading (and inflating); Finish decodes what is left on the
// calling thread as well and waits for the rest.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "swf/bitmaps.h"

class BitmapQueue {
 public:
  // Up to `threads` threads decode, the reading thread (in Finish) included.
  explicit BitmapQueue(int threads);
  ~BitmapQueue();
  BitmapQueue(const BitmapQueue&) = delete;
  BitmapQueue& operator=(const BitmapQueue&) = delete;

  // The bitmap's record and bytes must stay as they are until Finish has
  // returned. Each job touches only its own record, so the order in which
  // they run does not matter.
  void Push(const stPendingBitmap& job);
  // Every bitmap pushed is decoded when this returns.
  void Finish();

 private:
  void Work();
  bool RunOne(std::unique_lock<std::mutex>& lock);

  int maxWorkers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<stPendingBitmap> jobs_;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};
