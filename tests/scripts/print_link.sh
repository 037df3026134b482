#!/bin/sh
# Stands in for the desktop's browser in scripts: says which link the game opened.
echo "link opened: $1"
