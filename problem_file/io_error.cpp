/*
 * Groups errno values that mean the same to the user under one message; a code outside the groups
 * keeps its number in the text.
 */
#include "problem_file/io_error.h"

#include <cerrno>

namespace problem_file {

std::string ioErrorText(int errnum) {
  switch (errnum) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(errnum);
  }
}

}  // namespace problem_file
