// A page: a header of the top layer.
