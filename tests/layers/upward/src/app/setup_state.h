// Run state: a header of the app layer.
