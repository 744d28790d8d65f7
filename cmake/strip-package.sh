#!/bin/sh
# The strip of the package preset: symbols, and the compilers' notes in .comment, as Debian's
# own packages are stripped.
exec strip --remove-section=.comment "$@"
