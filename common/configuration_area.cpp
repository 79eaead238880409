// The configuration area: layout and shipped contents.
