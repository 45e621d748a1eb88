// Host file tests that need a process of their own: to act as an ordinary user, to
// mount a small or read-only file system that nobody else sees, or to be killed at a
// chosen moment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace test {

// The ids of the ordinary user that tests act as (no account needs to exist).
inline constexpr uid_t kUser = 1234;
inline constexpr gid_t kUserGroup = 1234;

// Runs `work` in a forked child and gives back the text it returned, or "[child died]".
std::string InChild(const std::function<std::string()>& work);

// In a child only: gives up root for the ordinary user's ids, for good.
bool BecomeUser();

// In a child only: a mount namespace of its own, with a tmpfs mounted on `folder`
// (which it makes) with mount options such as "size=16k".
bool MountTmpfs(const std::string& folder, const std::string& options);
// In a child only: that mount made read-only.
bool MakeReadOnly(const std::string& folder);

// Runs `work` in a traced child that is killed (SIGKILL) as it enters its `n`th system
// call; false when it ended before making that many.
bool KilledAtSystemCall(int n, const std::function<void()>& work);

}  // namespace test
