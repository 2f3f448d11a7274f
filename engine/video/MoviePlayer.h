#pragma once
// Plays one movie at a time, full screen and modal: the app holds the rest of
// the game while isPlaying() (stepping only update()), and a world stepped
// anyway moves the movie on through its render-phase hook. Pictures go to the
// sink when there is one; without one they are decoded and not shown. The
// movie's time follows the game clock.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/video/MovieDecoder.h"
#include "engine/video/VideoSink.h"

namespace engine {

struct MovieOptions {
  bool tapToSkip = false;  // the player's tap ends it
};

class MoviePlayer : public Service {
 public:
  explicit MoviePlayer(World& world);
  ~MoviePlayer() override;

  // A file (content-relative or on disk) or a web address. `onEnd` runs once
  // when the movie ends, is skipped or cannot be opened (then with one log line),
  // always from update(), never inside this call. A movie that plays is ended first.
  void play(const std::string& source, std::function<void()> onEnd = {}, MovieOptions options = {});
  bool isPlaying() const { return state_ != State::Idle; }
  // The player's tap: ends the movie when its options allow.
  void tap();
  // Ends the movie now (its onEnd runs at the next update).
  void stop();

  void setSink(VideoSink* sink) { sink_ = sink; }
  // The movie step; the world's render-phase hook calls it.
  void update(double dt);

  // Pictures decoded in the current or last movie.
  int framesDecoded() const { return frames_; }

 private:
  enum class State { Idle, Opening, Playing, Ending };
  void finish();

  World& world_;
  VideoSink* sink_ = nullptr;
  State state_ = State::Idle;
  std::string source_;
  std::function<void()> onEnd_;
  std::vector<std::function<void()>> dueEnds_;
  MovieOptions options_;
  std::future<std::pair<std::unique_ptr<MovieDecoder>, std::string>> opening_;
  std::unique_ptr<MovieDecoder> decoder_;
  bool havePending_ = false;
  VideoFrame pending_;
  double clock_ = 0;
  double base_ = 0;
  double endAt_ = -1;
  int frames_ = 0;
  World::HookId hook_ = 0;
};

}  // namespace engine
