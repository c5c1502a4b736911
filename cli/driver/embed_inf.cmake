# SPDX-License-Identifier: Apache-2.0
# Writes the build's WinUSB INF (IN) into a C++ file (OUT) byte for byte, CR
# LF included, so that `driver install` writes the same file that the
# installer ships. Run as cmake -DIN=... -DOUT=... -P embed_inf.cmake.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUT}" "// Generated from ${IN} by embed_inf.cmake.\n"
  "#include \"cli/driver/driver_inf_text.h\"\n"
  "namespace corvane::cli {\n"
  "namespace {\nconstexpr char kBytes[] = {${bytes}};\n}  // namespace\n"
  "std::string_view DriverInfText() { return {kBytes, sizeof kBytes}; }\n"
  "}  // namespace corvane::cli\n")
