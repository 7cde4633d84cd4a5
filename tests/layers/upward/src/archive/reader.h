// An archive reader: a header of the archive layer.
