// The engine: a header of its own layer.
