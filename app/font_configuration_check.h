#pragma once

// Fontconfig reads the file FONTCONFIG_FILE names to its end, keeping what it has
// read: a device such as /dev/zero never ends, and a pipe may never be written to,
// so start-up would hang there with its memory growing. A configuration that is not
// a file or a folder of files, or is larger than any font configuration, ends the
// program with one line before anything reads it.
void EndUnlessFontConfigurationReadable();
