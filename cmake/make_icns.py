#!/usr/bin/env python3
"""Wraps a 64 x 64 PNG into an icon file of the macOS format (one 'icp6' entry)."""
import struct
import sys

png = open(sys.argv[1], 'rb').read()
entry = b'icp6' + struct.pack('>I', 8 + len(png)) + png
open(sys.argv[2], 'wb').write(b'icns' + struct.pack('>I', 8 + len(entry)) + entry)
