/*
 * Play checks the index and puts an item into itemsList; it does not start the clip itself.
 * Update_This does that: it waits while a clip plays, then runs the callback of currItem, moves
 * the front of the queue into currItem and starts its clip and sound. Taps and broadcasts go
 * through the same Play, unqueued, so they replace whatever is waiting.
 */
#include "game/behaviours/ObjectAnimationPlayer.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void ObjectAnimationPlayer::OnCreated() {
  itemsList.clear();
  auto* a = object().getComponent<engine::ClipAnimation>();
  if (!a) a = object().addComponent<engine::ClipAnimation>();
  anime = a;
}

void ObjectAnimationPlayer::Play(int clipIndex, std::function<void()> onCompleteAction, bool queue) {
  // A refused index leaves n, the queue and the running clip untouched, and its callback is
  // dropped without a call.
  if (clipIndex < 0 || clipIndex >= static_cast<int>(clips.size())) return;
  n = clipIndex;
  ListItem item{clipIndex, std::move(onCompleteAction)};
  if (!queue) {
    // currItem is kept, so Update_This still runs the interrupted item's callback before the new
    // clip starts.
    Stop();
    itemsList.clear();
  }
  itemsList.push_back(std::move(item));
}

void ObjectAnimationPlayer::Stop() {
  if (auto* a = anime.get()) a->stop();
}

bool ObjectAnimationPlayer::IsPlaying() const {
  auto* a = anime.get();
  return a && a->isPlaying();
}

engine::ClipRef ObjectAnimationPlayer::GetPlayingClip() const {
  if (n >= 0 && n < static_cast<int>(clips.size())) return clips[static_cast<size_t>(n)];
  return {};
}

void ObjectAnimationPlayer::SetAnimationSpeed(float speed) {
  if (auto* a = anime.get()) ObjBase::SetAnimationSpeed(a, speed);
}

void ObjectAnimationPlayer::Update_This() {
  if (IsPlaying()) return;
  engine::Handle<ObjectAnimationPlayer> self(this);
  if (currItem && currItem->action) {
    // Taken out first: the callback runs once even when it calls Play.
    auto action = std::move(currItem->action);
    currItem->action = nullptr;
    action();
    if (!self) return;  // the callback deleted us
  }
  if (itemsList.empty()) {
    currItem.reset();
    return;
  }
  currItem = std::move(itemsList.front());
  itemsList.pop_front();
  const auto index = static_cast<size_t>(currItem->index);
  // clips may have shrunk since Play checked the index. currItem stays set, so its callback still
  // runs in a later update.
  if (index >= clips.size()) return;
  if (auto* a = anime.get()) PlayAnimation(a, clips[index]);
  if (index < audioClips.size() && !audioClips[index].empty()) playAudio(audioClips[index]);
}

void ObjectAnimationPlayer::onTapAction() {
  // With three clips and n at 2, clip 2 is requested, then n becomes 3 and wraps to 0.
  Play(n);
  n = n + 1;
  if (n >= static_cast<int>(clips.size())) n = 0;
}

void ObjectAnimationPlayer::CatchMessage(const std::string& message) {
  engine::log::debug(object().name() + " catch message " + message);
  // When several entries match, the last one with a clip wins, because an unqueued Play clears the
  // request before it.
  for (size_t i = 0; i < messagesToStart.size(); ++i)
    if (messagesToStart[i] == message) Play(static_cast<int>(i));
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectAnimationPlayer, game::TouchObject, "ObjectAnimationPlayer") {
  t.setting("audioClips", &game::ObjectAnimationPlayer::audioClips);
  t.setting("clips", &game::ObjectAnimationPlayer::clips);
  t.setting("messagesToStart", &game::ObjectAnimationPlayer::messagesToStart);
  t.setting("n", &game::ObjectAnimationPlayer::n);
  t.call("Play", static_cast<void (game::ObjectAnimationPlayer::*)(int)>(&game::ObjectAnimationPlayer::Play));
  t.call("Stop", &game::ObjectAnimationPlayer::Stop);
  t.call("SetAnimationSpeed", &game::ObjectAnimationPlayer::SetAnimationSpeed);
}
