// One sandboxed Lua 5.4 state for one strategy script component.
//
// The state has the base, string, table and math libraries only: no io, os, package
// (so no require), debug or coroutine; dofile, loadfile and print are gone, and load
// takes text chunks only (a precompiled chunk is refused, as is a precompiled script
// file). Every call into the script runs on an instruction budget (the count hook
// stops it after kCallBudget virtual-machine instructions) and the whole state on a
// memory cap (its allocator refuses to go past kMemoryLimit). A failure comes back as
// a message that names the file and the line: "BAfollow.lua:12: ...".
//
// A state is used by one thread at a time; different states are independent, so the
// strategies of a range run may call their scripts on different threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct lua_State;

namespace zavuv {

class ScriptState {
 public:
  static constexpr std::size_t kMemoryLimit = 16u << 20;   // bytes per state
  static constexpr int kCallBudget = 100000;                // instructions per call
  static constexpr int kLoadBudget = 1000000;               // for the script's main chunk

  // A new state for the script file of that name (the name errors carry).
  explicit ScriptState(std::string fileName);
  ~ScriptState();
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  lua_State* L() const { return L_; }
  const std::string& FileName() const { return fileName_; }

  // Loads the script's text and runs it once (it defines its globals); false with
  // Error() set when it does not compile or fails.
  bool Run(std::string_view source);

  // Calls the function below the `args` values on the stack, within the call budget,
  // and leaves `results` values; false with Error() set (and nothing left) when it
  // fails. The message handler sits at stack index 1, so the caller keeps it there.
  bool Call(int args, int results, int budget = kCallBudget);

  const std::string& Error() const { return error_; }
  std::size_t MemoryInUse() const { return memory_.used; }

  // What the allocator keeps; public for its callback.
  struct Memory {
    std::size_t used = 0;
    std::size_t limit = kMemoryLimit;
    lua_State* L = nullptr;
    bool calling = false;   // inside Run or Call: a refusal notes where the script was
    std::string where;      // "BAfile.lua:12" of the last refusal
  };

 private:
  void Fail(int status);

  std::string fileName_;
  Memory memory_;
  lua_State* L_ = nullptr;
  std::string error_;
};

}  // namespace zavuv
