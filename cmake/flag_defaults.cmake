# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The first values of a new build tree's flags, read before CMake writes them into its cache:
# the optimised build is -O2, as tested, where CMake would start from -O3. A value the user
# gives (-DCMAKE_CXX_FLAGS_RELEASE=...) is kept.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
