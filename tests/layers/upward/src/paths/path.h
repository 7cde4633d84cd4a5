// A path: a header of the paths layer.
