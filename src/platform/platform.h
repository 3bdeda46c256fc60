// Everything the translator asks of the operating system. Only the implementations in this
// folder (posix.cpp, and one for Windows) include a system header; the rest of the program
// sees these plain functions and types.
//
// Names are UTF-8 text; a file is an opaque handle. Every call retries what an interrupted
// system call leaves undone and reports failure by its result, never by throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zemb::platform {

// An open file: a descriptor on POSIX systems, a HANDLE on Windows.
struct File {
  intptr_t handle = -1;
  bool valid() const { return handle != -1; }
};

// What tells two names of one file apart from names of two files: device and inode, or volume
// serial number and file index.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// ---- the process ----------------------------------------------------------------------------

// Called first in main(), before any file is opened: makes the standard streams and the
// signal dispositions what the rest of the program relies on.
void start_process();

// The program's arguments as UTF-8 text; argv[0] first. On Windows they are taken from the
// wide-character command line, as main()'s are in the local code page.
std::vector<std::string> arguments(int argc, char** argv);

// Whether the console output (standard output) is a terminal.
bool stdout_is_terminal();

// How a terminal shows colours: by ANSI sequences in the text, by set_console_color() calls
// between writes (an older Windows console), or not at all.
enum class ConsoleColor { none, sequences, calls };
ConsoleColor console_color();
// The IBM PC colour numbers (0-15) of the text written next; 7 on 0 is the console's own.
void set_console_color(int fg, int bg);

// Write all of text to standard output or standard error. A console that cannot be written to
// has nobody to tell, so failures are dropped.
void write_stdout(std::string_view text);
void write_stderr(std::string_view text);

std::optional<std::string> getenv(const char* name);

// Starts the next program of the suite with args (args[0] its own name), found on PATH, never
// through a shell. Where the process can be replaced it is; elsewhere the program is waited
// for and the process ends with its status. Returns only when the program cannot be started.
void start_next(const std::string& program, const std::vector<std::string>& args);

// ---- what an interrupted run leaves behind ----------------------------------------------------

// When the process is ended by an interruption (Ctrl-C, a termination request, a hang-up, a
// closed console window), the file last named here is removed and, when asked for, the
// console's colours are reset; then the process ends as the interruption would have ended it.
// An empty name means nothing to remove. Not for concurrent use.
void remove_on_interrupt(const std::string& name);
void reset_color_on_interrupt(bool reset);

// Runs the handler of an interruption as a Ctrl-C would run it, without one: what it removes
// and resets, it removes and resets, and the process ends as a Ctrl-C ends it. The program
// never calls it; tests of what an interrupted run leaves behind do.
[[noreturn]] void run_interrupt_handler();

// Runs body on a new thread that never takes an interruption, so that their handler runs on
// the program's own thread as ever. Throws std::system_error when the system has no thread to
// give.
std::thread start_thread(std::function<void()> body);

// ---- files --------------------------------------------------------------------------------

// The characters after the last of which a path's own file name begins: '/' and '\', and on
// Windows also the ':' of a drive ("C:deck.dat").
const char* path_separators();

// The system's own words for why the last call of this layer that failed did ("No such file or
// directory", "Is a directory"), for a message that names the file. Ask right after the failure.
std::string last_error();

// Opens a file for reading; fails for a directory ("Is a directory").
File open_read(const std::string& name);
// A handle of its own on what standard input reads (a pipe, a file, a terminal), to be closed
// as any file is: standard input itself stays open.
File open_standard_input();
// Reads up to size bytes at the file position: the number read, 0 at the end, -1 after an
// error.
int64_t read(File file, void* data, size_t size);
// Reads up to size bytes at offset, leaving the file position alone; results as read().
int64_t read_at(File file, int64_t offset, void* data, size_t size);
// Writes all of size bytes at the file position.
bool write(File file, const void* data, size_t size);
// Writes all of size bytes at offset, leaving the file position alone.
bool write_at(File file, int64_t offset, const void* data, size_t size);
// Whether the file can be repositioned: a regular file, not a pipe, a FIFO or a terminal.
bool can_seek(File file);
// Moves to offset from the start: the new offset, -1 after an error.
int64_t seek(File file, int64_t offset);
// Closes the file and invalidates the handle: false when the close reported an error.
bool close(File& file);

std::optional<FileId> file_id(File file);
// The file the name leads to, after symbolic links.
std::optional<FileId> file_id(const std::string& name);

// Where writing to name would put the file, and the permissions it is to get: through
// symbolic links to their target, an existing file's own permissions, else the default ones
// for a new file. Nothing when name cannot be written that way: a directory ("Is a directory"),
// a device or other special file ("File exists"), a file that may not be written.
struct OutputPlace {
  std::string name;
  uint32_t mode = 0;
};
std::optional<OutputPlace> output_place(const std::string& name);

// Creates a new file, exclusively, in the directory that name is in, with the permissions
// given, for reading and writing; its name goes to *temp_name. From the moment it exists it is
// also the file removed on an interruption (as if given to remove_on_interrupt), so that no
// interruption can fall between its creation and that call.
File create_beside(const std::string& name, uint32_t mode, std::string* temp_name);

// A file without a name, for scratch data; it is gone when closed or when the process ends.
File open_scratch();
// The directory where open_scratch() makes its files, for a message about them.
std::string scratch_directory();

// Whether the file name lies in the trees of devices and of processes' files (/dev and
// /proc, with /dev/shm left out, which holds ordinary files), its directory followed through
// symbolic links: /dev/stdin, /dev/fd/63. A file named beside it would be made among them.
// Never on Windows.
bool in_device_tree(const std::string& name);

// Puts from in place of to, atomically: to is either the old file or the new one.
bool replace(const std::string& from, const std::string& to);

bool remove(const std::string& name);

}  // namespace zemb::platform
