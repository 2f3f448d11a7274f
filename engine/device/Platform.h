#pragma once
// What the game asks of the device it runs on.
namespace engine::device {

enum class Platform { Desktop, Android, IPhone };

// The platform this build runs on; a desktop counts as neither phone platform.
Platform platform();

}  // namespace engine::device
