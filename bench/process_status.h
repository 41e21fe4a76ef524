#pragma once

// What the kernel reports of this process.

// A line of /proc/self/status, such as VmRSS or VmHWM, in kB; -1 when it has none.
long StatusKb(const char* field);
