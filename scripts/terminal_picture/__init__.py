# SPDX-License-Identifier: Apache-2.0
"""Pictures of terminal sessions: record a command in a pseudo-terminal,
replay its output through a small terminal emulator, draw the screen as SVG."""
