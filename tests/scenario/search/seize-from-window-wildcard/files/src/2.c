/* One line that holds the word needle twice, after x. */
x needle needle
