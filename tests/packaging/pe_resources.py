# SPDX-License-Identifier: Apache-2.0
"""Reads one resource out of a Windows program's file, as the loader finds it."""
import struct

RT_MANIFEST = 24


def _sections(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit program")
    # The third data directory of a PE32+ header is the resource table.
    resource_rva = struct.unpack_from("<I", image, optional + 112 + 2 * 8)[0]
    table = optional + optional_size
    sections = [struct.unpack_from("<8xIIII", image, table + 40 * i) for i in range(count)]
    return resource_rva, sections


def _file_offset(rva, sections):
    for virtual_size, address, raw_size, raw_offset in sections:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_offset + rva - address
    raise ValueError(f"address {rva:#x} lies in no section")


def _entries(image, directory):
    named, numbered = struct.unpack_from("<12xHH", image, directory)
    for i in range(named + numbered):
        yield struct.unpack_from("<II", image, directory + 16 + 8 * i)


def _child(image, root, directory, wanted):
    """The entry of DIRECTORY with the number WANTED, or its first with None."""
    for name, offset in _entries(image, directory):
        if wanted is None or name == wanted:
            return root + (offset & 0x7FFFFFFF), bool(offset & 0x80000000)
    raise KeyError(wanted)


def resource(path, kind, number):
    """The bytes of resource NUMBER of type KIND (in its first language)."""
    with open(path, "rb") as file:
        image = file.read()
    resource_rva, sections = _sections(image)
    root = _file_offset(resource_rva, sections)
    # Type, then number, then language: two directories and a data entry.
    by_type, _ = _child(image, root, root, kind)
    by_number, _ = _child(image, root, by_type, number)
    at, is_directory = _child(image, root, by_number, None)
    if is_directory:
        raise ValueError("resource table nested too deep")
    data_rva, size = struct.unpack_from("<II", image, at)
    start = _file_offset(data_rva, sections)
    return image[start:start + size]
