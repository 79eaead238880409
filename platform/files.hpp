// The file services the editor expects of DOS, over Linux system calls, for callers that use
// several of them: how they fail, attributes and stamps, directories, reading, writing.
#pragma once

#include "platform/directories.hpp"
#include "platform/file_attributes.hpp"
#include "platform/file_errors.hpp"
#include "platform/file_reader.hpp"
#include "platform/file_writer.hpp"
