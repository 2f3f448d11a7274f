#include "engine/video/MoviePlayer.h"

#include <chrono>

#include "engine/core/Log.h"

namespace engine {

MoviePlayer::MoviePlayer(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Render, [this](double dt) { update(dt); }, -100);
}

MoviePlayer::~MoviePlayer() {
  world_.removeHook(hook_);
  if (opening_.valid()) opening_.wait();
}

void MoviePlayer::play(const std::string& source, std::function<void()> onEnd, MovieOptions options) {
  if (state_ != State::Idle) {
    // The movie that plays ends; its end call runs at the next update, before anything else.
    auto previous = std::move(onEnd_);
    onEnd_ = nullptr;
    finish();
    if (previous) dueEnds_.push_back(std::move(previous));
  }
  source_ = source;
  onEnd_ = std::move(onEnd);
  options_ = options;
  frames_ = 0;
  clock_ = 0;
  endAt_ = -1;
  havePending_ = false;
  decoder_.reset();
  std::string path = source;
  if (source.find("://") == std::string::npos)
    if (auto f = world_.content().resolve(source)) path = f->string();
  state_ = State::Opening;
  // Opening may wait on the network; the game keeps its frames meanwhile.
  opening_ = std::async(std::launch::async, [path] {
    auto d = std::make_unique<MovieDecoder>();
    std::string error;
    if (!d->open(path, error)) return std::make_pair(std::unique_ptr<MovieDecoder>(), error.empty() ? std::string("unknown error") : error);
    return std::make_pair(std::move(d), std::string());
  });
}

void MoviePlayer::tap() {
  if (state_ != State::Idle && options_.tapToSkip) stop();
}

void MoviePlayer::stop() {
  if (state_ == State::Playing || state_ == State::Opening) state_ = State::Ending;
}

void MoviePlayer::update(double dt) {
  if (!dueEnds_.empty()) {
    auto due = std::move(dueEnds_);
    dueEnds_.clear();
    for (auto& fn : due) fn();
  }
  if (state_ == State::Idle) return;
  if (state_ == State::Opening) {
    // The game is held while the movie plays, so waiting here a little costs
    // nothing; the wait is bounded so that a slow address keeps the window alive.
    if (opening_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) return;
    auto [decoder, error] = opening_.get();
    if (!decoder) {
      log::error("video: cannot open \"" + source_ + "\": " + error);
      finish();
      return;
    }
    decoder_ = std::move(decoder);
    state_ = State::Playing;
    if (sink_) sink_->beginMovie(decoder_->width(), decoder_->height());
    havePending_ = decoder_->next(pending_, sink_ != nullptr);
    if (havePending_) {
      base_ = pending_.time;
      ++frames_;
    }
    endAt_ = havePending_ ? -1 : 0;
    clock_ = 0;
    dt = 0;  // the first picture shows in the frame the movie opens
  }
  if (state_ == State::Ending) {
    finish();
    return;
  }
  clock_ += dt;
  while (havePending_ && pending_.time - base_ <= clock_ + 1e-9) {
    double shownAt = pending_.time - base_;
    if (sink_ && pending_.rgba) {
      VideoFrame f = pending_;
      f.time = shownAt;
      sink_->showFrame(f);
    }
    havePending_ = decoder_->next(pending_, sink_ != nullptr);
    if (havePending_) ++frames_;
    else endAt_ = shownAt + decoder_->frameDuration();
  }
  if (!havePending_ && clock_ + 1e-9 >= endAt_) finish();
}

void MoviePlayer::finish() {
  if (state_ == State::Opening && opening_.valid()) opening_.wait();
  if (opening_.valid()) opening_.get();
  const bool shown = decoder_ != nullptr;
  state_ = State::Idle;
  decoder_.reset();
  havePending_ = false;
  if (sink_ && shown) sink_->endMovie();
  auto done = std::move(onEnd_);
  onEnd_ = nullptr;
  if (done) done();
}

}  // namespace engine
